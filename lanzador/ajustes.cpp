// Loading and storing the player's settings.
#include "lanzador.hpp"

namespace lanz {

void Lanzador::iniciar(const Rom&) {}

void Lanzador::guardar() {
    aviso_frames = 90;
    aviso.clear();
}

}  // namespace lanz
