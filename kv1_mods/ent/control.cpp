#include "control.hpp"

namespace ent {

bool abierto = false;

void abrir() { abierto = true; }

void cerrar() { abierto = false; }

}  // namespace ent
