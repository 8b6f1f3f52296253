// NFTR font reader. All numbers little-endian; block offsets from the block's
// first byte.
//
//   file  0  4  magic "RTFN" (52 54 46 4E)
//   file  4 12  rest of the file header (not read)
//   file 16     blocks: 4-byte tag, u32 size including these 8 bytes
//
//   CGLP (50 4C 47 43)  8 u8 cell width     9 u8 cell height   10 u16 bytes per glyph
//                      12 u8 underline     13 u8 max width     14 u8 bits per pixel
//                      15 u8 rotation      16 glyph bitmaps, glyph 0 first
//   CWDH (48 44 57 43)  8 u16 first glyph  10 u16 last glyph   12 u32 next block (not followed)
//                      16 3 bytes per glyph: s8 left offset, u8 width (unused), u8 advance
//   CMAP (50 41 4D 43)  8 u16 first code   10 u16 last code    12 u16 kind   16 u32 next (not followed)
//                      20 kind 0: u16 base glyph (code c → base + c − first)
//                         kind 1: u16 glyph per code first..last (0xFFFF: none)
//                         other:  u16 count, then count × (u16 code, u16 glyph)
//   Any other block (font information and the like) is skipped by its size.
//   The map blocks together give at most 65536 entries; later ones are not read.
//
// Glyph bitmaps: rows from the top, `ancho_celda` pixels each, no padding
// between rows, `bits_pixel` bits per pixel, most significant bits first.
#include "nftr.hpp"

#include <climits>

namespace kv {

namespace {

constexpr std::uint32_t kMagia = 0x4E465452;
constexpr std::uint32_t kGlifos = 0x43474C50;
constexpr std::uint32_t kAnchos = 0x43574448;
constexpr std::uint32_t kMapa = 0x434D4150;

// Every character code has one glyph, so a sound font's map blocks add at
// most 65536 entries between them. A kind-0 block maps a whole range with
// four bytes: without this bound, thousands of them would cost minutes.
constexpr std::size_t kMaxEntradasMapa = 0x10000;

// Adds one map block's entries, while `restantes` allows (each entry spends
// one). Returns false when the block's fixed fields or its entries reach
// past the end of the file.
bool leer_mapa(Vista d, std::uint64_t b, std::map<int, int>& mapa, std::size_t& restantes) {
    if (!cabe(d.size(), b, 20)) return false;
    const int primero = u16(d, b + 8);
    const int ultimo = u16(d, b + 10);
    const int tipo = u16(d, b + 12);
    const std::uint64_t datos = b + 20;
    if (tipo == 0) {
        if (!cabe(d.size(), datos, 2)) return false;
        const int base = u16(d, datos);
        for (int c = primero; c <= ultimo && restantes > 0; ++c, --restantes) mapa[c] = base + (c - primero);
    } else if (tipo == 1) {
        if (primero <= ultimo && !cabe(d.size(), datos, std::uint64_t(ultimo - primero + 1) * 2)) return false;
        for (int c = primero; c <= ultimo && restantes > 0; ++c, --restantes) {
            const int g = u16(d, datos + std::uint64_t(c - primero) * 2);
            if (g != 0xFFFF) mapa[c] = g;
        }
    } else {
        if (!cabe(d.size(), datos, 2)) return false;
        const int cuenta = u16(d, datos);
        if (!cabe(d.size(), datos + 2, std::uint64_t(cuenta) * 4)) return false;
        for (int i = 0; i < cuenta && restantes > 0; ++i, --restantes) {
            const std::uint64_t par = datos + 2 + std::uint64_t(i) * 4;
            mapa[u16(d, par)] = u16(d, par + 2);
        }
    }
    return true;
}

// The width entry of `c`'s glyph, or -1 when it has none.
std::int64_t entrada_ancho(const Nftr& f, int c) {
    const int g = glifo_nftr(f, c);
    if (g < 0 || g < f.primer_ancho || g > f.ultimo_ancho) return -1;
    return std::int64_t{f.inicio_anchos} + std::int64_t{g - f.primer_ancho} * 3;
}

}  // namespace

void leer_nftr(Vista d, Nftr& f) {
    f.ancho_celda = 0;
    f.mapa.clear();
    // Offsets are kept in int; no font comes near 2 GiB.
    if (d.size() < 32 || d.size() > INT_MAX || u32(d, 0) != kMagia) return;

    std::size_t entradas_mapa = kMaxEntradasMapa;
    // A block cut off by the end of the file (its fixed fields or its map
    // entries do not fit) is the last one read: nothing of it is applied and
    // the walk stops there, since no block can follow it inside the file.
    for (std::uint64_t b = 16; cabe(d.size(), b, 8);) {
        const std::uint32_t tag = u32(d, b);
        const std::uint32_t tam = u32(d, b + 4);
        if (tag == kGlifos) {
            if (!cabe(d.size(), b, 16)) break;
            f.ancho_celda = u8(d, b + 8);
            f.alto_celda = u8(d, b + 9);
            f.bytes_glifo = u16(d, b + 10);
            f.bits_pixel = u8(d, b + 14);
            f.inicio_glifos = static_cast<int>(b + 16);
        } else if (tag == kAnchos) {
            if (!cabe(d.size(), b, 16)) break;
            f.primer_ancho = u16(d, b + 8);
            f.ultimo_ancho = u16(d, b + 10);
            f.inicio_anchos = static_cast<int>(b + 16);
        } else if (tag == kMapa) {
            if (!leer_mapa(d, b, f.mapa, entradas_mapa)) break;
        }
        if (tam == 0) break;
        b += tam;
    }
    if (f.bits_pixel != 1 && f.bits_pixel != 2) f.ancho_celda = 0;
}

int glifo_nftr(const Nftr& f, int c) {
    const auto it = f.mapa.find(c);
    return it == f.mapa.end() ? -1 : it->second;
}

int avance_nftr(const Nftr& f, Vista datos, int c) {
    if (glifo_nftr(f, c) < 0) return 4;
    const std::int64_t e = entrada_ancho(f, c);
    return e < 0 ? f.ancho_celda : u8(datos, static_cast<std::uint64_t>(e) + 2);
}

int izquierda_nftr(const Nftr& f, Vista datos, int c) {
    const std::int64_t e = entrada_ancho(f, c);
    return e < 0 ? 0 : static_cast<std::int8_t>(u8(datos, static_cast<std::uint64_t>(e)));
}

int pixel_nftr(const Nftr& f, Vista datos, int glifo, int fila, int columna) {
    const int bits = f.bits_pixel;
    if ((bits != 1 && bits != 2) || glifo < 0 || fila < 0 || columna < 0) return 0;
    const std::int64_t p = std::int64_t{fila} * f.ancho_celda + columna;
    const std::int64_t bit = p * bits;
    const std::int64_t byte = std::int64_t{f.inicio_glifos} + std::int64_t{glifo} * f.bytes_glifo + bit / 8;
    if (byte < 0) return 0;
    const int desplazamiento = 8 - static_cast<int>(bit % 8) - bits;
    return (u8(datos, static_cast<std::uint64_t>(byte)) >> desplazamiento) & ((1 << bits) - 1);
}

}  // namespace kv
