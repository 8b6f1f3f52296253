#include "sesion.hpp"

namespace lanz {

void jugar(const Rutas&, const Lanzador&, bool) {}

}  // namespace lanz
