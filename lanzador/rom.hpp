// Finds files inside the game's Nintendo DS cartridge image by their ROM
// path: the header and tables are kept in memory, read through
// formatos/nds.hpp, and a file beyond them is read from disk.
#pragma once

#include <filesystem>
#include <string_view>

#include "bytes.hpp"
#include "comprobar.hpp"
#include "nds.hpp"

namespace lanz {

struct Rom {
    kv::Bytes cabeza;            // the image from 0 to the end of the later of FNT and FAT
    std::filesystem::path ruta;  // the image file, for reads beyond `cabeza`

    // False when the image is not a regular file (a link to one counts) or
    // is too short for its header and tables.
    bool abrir(const std::filesystem::path& imagen);
    // The file at `ruta_rom`; false when it is missing or larger than `limite`.
    bool archivo(std::string_view ruta_rom, kv::Bytes& out, std::uint64_t limite = 0xFFFFFFFFu) const;
    // What the mod check needs of the game; nothing of it without an open image.
    kv::plan::Juego juego() const;
};

}  // namespace lanz
