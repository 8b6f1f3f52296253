// The playable stand-in (--vantor-jugable): a window with the DS's two
// screens, 60 frames a second against the simulated DS memory, driving the
// mods library's frame and overlay exports the way a real runner does.
#pragma once

#include "mods.hpp"

namespace vantor {

// Plays until Escape or the window is closed, then writes the simulated
// memory to "memoria_ds.bin" in the working folder. `mods` may be null (no
// library): the screens are then only the game's placeholders. False when
// the window could not be made (nothing is played or written then).
bool jugar(const Mods* mods);

}  // namespace vantor
