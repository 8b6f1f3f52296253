// Drawing the menu frame.
#include <algorithm>

#include "lanzador.hpp"

namespace lanz {

void Lanzador::dibujar() {
    // A plain frame until the menu is drawn in the game's font.
    std::fill(pixeles.begin(), pixeles.end(), 0xFF202840u);
    for (int x = 0; x < kAncho; ++x) {
        pixeles[x] = pixeles[static_cast<std::size_t>(kAlto - 1) * kAncho + x] = 0xFFE0C060u;
    }
}

}  // namespace lanz
