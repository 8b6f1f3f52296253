// Composing the active mods into the ROM image at boot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace kv1 {

// One line of a mod's parches.txt: bytes to write at an offset of a ROM file.
struct ParcheBytes {
    std::string ruta;  // as written in the line
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// Every patch of one parches.txt, in line order.
std::vector<ParcheBytes> leer_parches(kv::Vista texto);

// The whole composition over the image of H; every failure is logged and
// skipped.
void componer();

}  // namespace kv1
