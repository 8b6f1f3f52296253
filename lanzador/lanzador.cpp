#include "lanzador.hpp"

namespace lanz {

Lanzador::Lanzador() : pixeles(static_cast<std::size_t>(kAncho) * kAlto, 0) {}

int Lanzador::tecla(Tecla t) {
    // Only "Play" (the main page's first row) so far.
    if (t == Tecla::Aceptar && pagina == 0 && seleccion == 0) return kJugar;
    return kNada;
}

void Lanzador::raton(int, int) {}

int Lanzador::clic(int, int) { return kNada; }

int Lanzador::clic_derecho(int, int) { return kNada; }

}  // namespace lanz
