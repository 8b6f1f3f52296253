// Builds NFTR fonts: 1- to 8-bit glyph bitmaps, a width block and any number
// of character map blocks of the three kinds. Used by the tests, the demo
// font and the `fuente_nftr` tool.
//
// File written: header "RTFN" (BOM, version 1.2, file size, header size 16,
// block count), a font information block (FINF), the glyph block (CGLP), the
// width block (CWDH, when there are width entries) and the map blocks (CMAP),
// in that order, each 4-byte aligned and linked to the next as the format does.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bytes.hpp"

namespace kv::constructor {

struct GlifoNftr {
    std::vector<std::uint8_t> pixeles;  // ancho_celda × alto_celda values, rows from the top
    std::int8_t izquierda = 0;          // left offset
    std::uint8_t ancho = 0;             // glyph width (informational)
    std::uint8_t avance = 0;            // pen advance
};

struct MapaNftr {
    std::uint16_t tipo = 0;  // 0 direct, 1 table, 2 scan
    std::uint16_t primero = 0, ultimo = 0;  // code range (kinds 0 and 1)
    std::uint16_t base = 0;                 // kind 0: glyph of `primero`
    std::vector<std::uint16_t> glifos;      // kind 1: glyph per code, 0xFFFF for none
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pares;  // kind 2: (code, glyph)
};

struct DescNftr {
    int ancho_celda = 8, alto_celda = 12;
    int bits_pixel = 2;  // 1 to 8
    std::vector<GlifoNftr> glifos;
    // Width entries are written for glyphs primer_ancho .. primer_ancho + anchos - 1
    // (anchos < 0: every glyph from primer_ancho on).
    int primer_ancho = 0;
    int anchos = -1;
    std::vector<MapaNftr> mapas;
};

// Throws std::invalid_argument when a size or value does not fit its field.
Bytes construir_nftr(const DescNftr& desc);

// A kind-2 map of the code → glyph pairs, a kind-0 map of a code range, and a
// kind-1 map giving one glyph (0xFFFF: none) per code from `primero` on.
MapaNftr mapa_pares(std::vector<std::pair<std::uint16_t, std::uint16_t>> pares);
MapaNftr mapa_directo(std::uint16_t primero, std::uint16_t ultimo, std::uint16_t base);
MapaNftr mapa_tabla(std::uint16_t primero, std::vector<std::uint16_t> glifos);

}  // namespace kv::constructor
