// Builds the game's picture formats: PAC blocks, the menu archive of named
// PAC blocks, portrait pictures and their packages, list icons and their
// fixed-stride package, technique banners. Pixels are given as colour
// indices (0 = transparent), palettes as the game's 15-bit colours.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bytes.hpp"
#include "constructor_paquete.hpp"

namespace kv::constructor {

// A game colour from 8-bit channels (each kept to its top 5 bits).
std::uint16_t color15(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul);

// Indexed pixels, row-major, `ancho` × `alto`, indices 0 to 15.
struct Indexada {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> indices;
    Indexada() = default;
    Indexada(int w, int h) : ancho(w), alto(h), indices(static_cast<std::size_t>(w) * h, 0) {}
    std::uint8_t& en(int x, int y) { return indices[static_cast<std::size_t>(y) * ancho + x]; }
    void poner(int x, int y, std::uint8_t i) {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) en(x, y) = i;
    }
};

// A tiled picture: screen entries and 4-bit tiles of 32 bytes.
struct Teselado {
    std::vector<std::uint16_t> mapa;
    Bytes teselas;
};

// Cuts pictures (each a whole number of 8 × 8 tiles) into tiles row by row,
// one picture after the other, sharing identical tiles; each picture's
// entries use its palette row from `filas` (row 0 when not given).
Teselado teselar(const std::vector<Indexada>& cuadros, const std::vector<int>& filas = {});

// A PAC block: the 28-byte header, then palette, map and tiles.
Bytes construir_pac(const std::vector<std::uint16_t>& paleta, const Teselado& t);

// An unpacked menu archive ("SFP") holding the named blocks in order; names
// are stored as given (the game's end in ".PAC").
Bytes construir_archivo_menu(const std::vector<std::pair<std::string, Bytes>>& bloques);

// An unpacked 64 × 64 portrait picture with its 16-colour palette.
Bytes construir_retrato(const std::vector<std::uint16_t>& paleta, const Indexada& imagen);

// An unpacked 32 × 32 list icon with its 16-colour palette.
Bytes construir_icono(const std::vector<std::uint16_t>& paleta, const Indexada& imagen);

// The list-icon package: 8-byte entries (key, size) from 48, the count at
// 22, and piece n at n × `paso` in the body (pieces longer than `paso` are
// cut to it).
PaqueteNds construir_paquete_iconos(const std::vector<std::pair<std::uint32_t, Bytes>>& piezas, std::uint32_t paso);

}  // namespace kv::constructor
