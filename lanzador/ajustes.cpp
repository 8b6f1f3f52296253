// Loading and storing the player's settings.
#include "lanzador.hpp"

#include <utility>

namespace lanz {

void Lanzador::iniciar(const Rom& rom) {
    // The game's own font; without it the menu is drawn without text.
    if (kv::Bytes nftr; rom.archivo("/data_qx/font/FONT12T.NFTR", nftr)) fuente.cargar(std::move(nftr));
}

void Lanzador::guardar() {
    aviso_frames = 90;
    aviso.clear();
}

}  // namespace lanz
