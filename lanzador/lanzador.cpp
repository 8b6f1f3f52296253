#include "lanzador.hpp"

namespace lanz {

Lanzador::Lanzador() : pixeles(static_cast<std::size_t>(kAncho) * kAlto, 0), textos(textos_para("en")) {}

void Lanzador::raton(int, int) {}

int Lanzador::clic(int, int) { return kNada; }

int Lanzador::clic_derecho(int, int) { return kNada; }

}  // namespace lanz
