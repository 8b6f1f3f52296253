// The demo's game pictures, drawn here: digits, labels and badges in the
// menu archive, portraits, bodies and list icons, and technique banners,
// each at the ROM path where the game keeps it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace kv::constructor {

struct DemoImagenes {
    // Faces 100 × n for each n here (the list icons use n itself).
    std::vector<std::uint32_t> caras;
    // Technique number and the name its banner shows (A to Z, 0 to 9, space).
    std::map<std::uint32_t, std::string> tecnicas;
};

// The faces and banners of the demo installation's roster.
DemoImagenes demo_imagenes();

// Files by ROM path without the leading "/" ("data_qx/pic2d/...").
std::map<std::string, Bytes> imagenes_demo(const DemoImagenes& d);

// The training screen's background (256 × 192 pixels 0xAARRGGBB): row
// stripes with the names of stats 2 to 8, and a light label box at the top
// right beside which the overlay writes the room left under the cap.
std::vector<std::uint32_t> fondo_entrenamiento_demo();
// The player card's background: frames for the portrait, names, stats,
// items and techniques.
std::vector<std::uint32_t> fondo_ficha_demo();

}  // namespace kv::constructor
