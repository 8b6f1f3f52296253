// The cartridge image's file tables: the file name table (FNT), walked whole
// or searched by ROM path, and the file allocation table (FAT). The launcher,
// the composition and the tools all read a cartridge through these.
//
// Header fields (little-endian u32, offsets from the start of the image):
//   12    4 bytes  game code
//   0x40  FNT offset         0x44  FNT size
//   0x48  FAT offset         0x4C  FAT size
// FNT main table: 8 bytes per directory, at FNT + 8 * (id & 0xFFF):
//   +0 u32 sub-table offset (from the FNT)   +4 u16 first file id   +6 unused
// FNT sub-table entries: u8 L (0 ends the directory), a name of L & 0x7F
//   bytes, then when L & 0x80 a u16 sub-directory id; files take
//   consecutive ids from the directory's first one. The root is 0xF000.
// FAT: 8 bytes per file id, u32 start and u32 end (exclusive) in the image.
//
// The tables are outside input like any file: a sub-table or a name that
// reaches past the FNT (or the image), and a FAT entry past the FAT (or the
// image), count as missing, so no byte outside either is ever read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bytes.hpp"

namespace kv::nds {

inline constexpr std::size_t kCabecera = 512;

// Where the tables lie, cut to the image.
struct Tablas {
    std::uint64_t fnt = 0, fnt_fin = 0;  // the FNT: [fnt, fnt_fin)
    std::uint64_t fat = 0, fat_entradas = 0;
};
Tablas tablas(Vista imagen);
// Where the later of the two tables ends, as the header states it (a reader
// that keeps the header and tables in memory reads this much).
std::uint64_t fin_tablas(Vista cabecera);

// A FAT entry as it stands: `fin` may lie before `inicio` or past the image.
struct Par {
    std::uint32_t inicio = 0, fin = 0;
};
// File `id`'s FAT entry; nothing when the id lies beyond the FAT or its
// entry outside the image.
std::optional<Par> par(Vista imagen, const Tablas& t, std::uint32_t id);
// Rewrites file `id`'s FAT entry in place (the composition's edits); false,
// with nothing written, where `par` would find none.
bool poner_par(std::span<std::uint8_t> imagen, const Tablas& t, std::uint32_t id, Par p);

// The file id of `ruta` ("/dir/name", compared byte for byte), found by
// following its directories; the first entry of a name counts. Nothing for
// a directory, a missing name or a damaged table.
std::optional<std::uint32_t> buscar(Vista imagen, const Tablas& t, std::string_view ruta);

// What a whole walk met.
struct Recorrido {
    std::size_t archivos = 0;  // file entries met
    bool cortado = false;      // stopped early: the table names its bytes again
};
// Every file of the FNT, depth first in entry order, with its ROM path and
// id. A real tree meets each directory once and reads each FNT byte once;
// a table that names a directory again (or loops), shares sub-tables or
// nests deeper than 32 is cut there, and the walk never reads more bytes
// than the FNT holds nor meets more than 65536 files.
Recorrido recorrer(Vista imagen, const Tablas& t, const std::function<void(std::string_view ruta, std::uint32_t id)>& archivo);

// One file as the table lists it.
struct EntradaNds {
    std::string ruta;
    std::uint32_t inicio = 0, fin = 0;  // its FAT entry; 0, 0 when it has none
};
// Every file of an image, in the order of its file name table.
std::vector<EntradaNds> listar(Vista imagen);

}  // namespace kv::nds
