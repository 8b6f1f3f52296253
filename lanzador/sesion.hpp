// One game session: start the emulator runner, follow its restarts, return
// when the game has ended.
#pragma once

#include "lanzador.hpp"
#include "rutas.hpp"

namespace lanz {

void jugar(const Rutas& rutas, const Lanzador& L, bool en_red);

}  // namespace lanz
