#include "overlay.hpp"

#include <algorithm>
#include <iterator>

#include "pantalla.hpp"

namespace ent {

Overlay g_overlay;

void reiniciar() {
    g_overlay = Overlay{};
    std::fill(std::begin(pantalla_abajo), std::end(pantalla_abajo), 0u);
    std::fill(std::begin(pantalla_arriba), std::end(pantalla_arriba), 0u);
}

}  // namespace ent
