// Finds files inside the game's Nintendo DS cartridge image by their ROM path.
//
// Cartridge header fields used (little-endian u32):
//   0x40 FNT offset   0x44 FNT size   0x48 FAT offset   0x4C FAT size
// FNT main table: 8 bytes per directory, indexed by (id & 0xFFF):
//   +0 u32 sub-table offset (from the FNT)   +4 u16 first file id   +6 unused
// FNT sub-table entries: u8 L (0 ends), name of L & 0x7F bytes, and when
//   L & 0x80 a u16 sub-directory id; files take consecutive ids.
// FAT: 8 bytes per file id: u32 start, u32 end (exclusive) within the image.
#pragma once

#include <filesystem>
#include <string_view>

#include "bytes.hpp"
#include "comprobar.hpp"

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
