// The twelve DS buttons and the keyboard keys the runner maps onto them.
#pragma once

#include <string>
#include <vector>

#include "cfg.hpp"

namespace lanz {

inline constexpr int kBotonesDs = 12;

// DS button keys of controles.cfg, in DS key-input order.
const std::vector<std::string>& claves_ds();

// The default SDL scancode name for each button, same order.
const std::vector<std::string>& teclas_defecto();

// The defaults with every button key present in `archivo` replaced.
std::vector<std::string> controles_desde(const Cfg& archivo);

inline constexpr const char* kCabeceraControles =
    "# Teclado -> botones de la DS (nombres de tecla de SDL). Lo lee el juego.";

}  // namespace lanz
