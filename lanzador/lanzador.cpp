#include "lanzador.hpp"

#include <algorithm>

namespace lanz {

Lanzador::Lanzador() : pixeles(static_cast<std::size_t>(kAncho) * kAlto, 0) {}

void Lanzador::iniciar(const Rom&) {}

void Lanzador::guardar() {
    aviso_frames = 90;
    aviso.clear();
}

int Lanzador::tecla(Tecla) { return kNada; }

void Lanzador::raton(int, int) {}

int Lanzador::clic(int, int) { return kNada; }

int Lanzador::clic_derecho(int, int) { return kNada; }

void Lanzador::dibujar() {
    // A plain frame until the menu is drawn in the game's font.
    std::fill(pixeles.begin(), pixeles.end(), 0xFF202840u);
    for (int x = 0; x < kAncho; ++x) {
        pixeles[x] = pixeles[static_cast<std::size_t>(kAlto - 1) * kAncho + x] = 0xFFE0C060u;
    }
}

}  // namespace lanz
