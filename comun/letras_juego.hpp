// The game's own character codes for the letters and signs beyond ASCII, in
// the order the launcher's text conversion searches them. Shared by that
// conversion and by the font builders, so a text never asks for a glyph the
// demo font lacks.
#pragma once

#include <cstdint>

namespace kv {

struct LetraJuego {
    char32_t letra;      // Unicode code point
    std::uint8_t b0, b1;  // its two UTF-8 bytes
    std::uint8_t codigo;  // the game's byte
};

inline constexpr LetraJuego kLetrasJuego[] = {
    {U'á', 0xC3, 0xA1, 0xB2}, {U'é', 0xC3, 0xA9, 0xBA}, {U'í', 0xC3, 0xAD, 0xBE}, {U'ó', 0xC3, 0xB3, 0xC4},
    {U'ú', 0xC3, 0xBA, 0xCA}, {U'ñ', 0xC3, 0xB1, 0xC2}, {U'Ñ', 0xC3, 0x91, 0xA9}, {U'ü', 0xC3, 0xBC, 0xCC},
    {U'Á', 0xC3, 0x81, 0xD1}, {U'É', 0xC3, 0x89, 0xD9}, {U'Í', 0xC3, 0x8D, 0xA6}, {U'Ó', 0xC3, 0x93, 0xAB},
    {U'Ú', 0xC3, 0x9A, 0xA2}, {U'¿', 0xC2, 0xBF, 0xA5}, {U'¡', 0xC2, 0xA1, 0xDF},
};

}  // namespace kv
