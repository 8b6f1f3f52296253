// The game's pictures: PAC blocks, the menu archive of PAC blocks, and the
// portrait, list icon and technique banner packages. Plain decoders over the
// game's bytes (field tables in graficos.cpp); the overlay caches and draws
// what they give.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace kv {

// Where a package index's entries begin.
inline constexpr std::size_t kTablaPk = 48;

// The most unpacked bytes a portrait or body picture and a list icon are
// decoded to: what their largest real form can use (a portrait's 64 map
// entries reach at most 1024 tiles of 32 bytes after its header, palette and
// map); a stream that claims more is read only that far.
inline constexpr std::size_t kMaxBytesRetrato = 0x9000;
inline constexpr std::size_t kMaxBytesIcono = 0x2000;
// Tiles a screen-map entry can name (10 bits): tile data past them is never drawn.
inline constexpr std::size_t kMaxBytesTeselas = 0x400 * 32;

// A game palette colour (5 bits each of red, green, blue from bit 0; bit 15
// ignored) as an opaque 0xAARRGGBB pixel.
std::uint32_t color_juego(std::uint16_t c);

// One decoded picture block: up to 256 palette colours (0 where the block has
// none), the screen map (tile number bits 0 to 9, horizontal flip bit 10,
// vertical flip bit 11, palette row bits 12 to 15) and 4-bit tiles of 32 bytes.
struct Pieza {
    std::array<std::uint32_t, 256> paleta{};
    std::vector<std::uint16_t> mapa;
    Bytes teselas;
    bool valida = false;
};

// A 64 × 64 picture, row-major 0xAARRGGBB, 0 where transparent.
struct Imagen64 {
    std::array<std::uint32_t, 64 * 64> pixeles{};
    bool valida = false;
};

// A PAC block into `p` (unpacked first unless `crudo`); false, with `p`
// untouched, when the block is not valid.
bool pac_a_pieza(Vista datos, Pieza& p, bool crudo);
// The pieces of an unpacked menu archive; empty when it is not one.
std::map<std::string, Pieza> leer_archivo_menu(Vista archivo);
// The 64 × 64 picture stored under `clave` in a face or body package.
Imagen64 leer_imagen_pk(Vista indice, Vista datos, std::uint32_t clave);
// The 32 × 32 list icon of face `cara` (1024 pixels), empty when missing.
std::vector<std::uint32_t> leer_icono_lista(Vista indice, Vista datos, std::uint32_t cara);
// The name banner of technique `tecnica` (not valid when missing).
Pieza leer_banner(Vista indice, Vista datos, std::uint32_t tecnica);

// The 32 bytes of tile `numero`, or an empty view when they are not all there.
Vista tesela(Vista teselas, unsigned numero);
// The colour index (0 to 15) at a row and column of a tile drawn with the
// flips of its screen entry.
int indice_tesela(Vista tesela, int fila, int columna, std::uint16_t entrada);

}  // namespace kv
