// Opening and closing the overlay: shared by the toggle export, the keys and
// touches that close it, and the training character's signal.
#pragma once

namespace ent {

extern bool abierto;

// Opens the overlay (the roster is read again, nothing is assigned yet and
// keys already held do not count as presses).
void abrir();
// Only clears `abierto`; the selected row, shown player and repeat state stay.
void cerrar();

}  // namespace ent
