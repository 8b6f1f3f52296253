#include "lanzador.hpp"

namespace lanz {

Lanzador::Lanzador() : pixeles(static_cast<std::size_t>(kAncho) * kAlto, 0), textos(textos_para("en")) {}

}  // namespace lanz
