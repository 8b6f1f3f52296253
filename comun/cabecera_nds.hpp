// The two fields of a DS cartridge header that say which game an image holds
// and whether its header is intact:
//   0x00C  4 bytes  game code ("KVRQ" for this game)
//   0x15E  u16      CRC-16 of bytes 0x000 .. 0x15D
// The CRC is the reflected 0x8005 polynomial (0xA001) from 0xFFFF, as the
// DS's own firmware checks it.
#pragma once

#include <cstdint>
#include <string>

#include "bytes.hpp"

namespace kv {

inline constexpr std::size_t kCodigoJuego = 0x0C;
inline constexpr std::size_t kSumaCabecera = 0x15E;

inline std::uint16_t crc16(Vista datos) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t b : datos) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

// The checksum the header's first 0x15E bytes call for (0 for a shorter image).
inline std::uint16_t suma_cabecera(Vista imagen) {
    return imagen.size() < kSumaCabecera ? 0 : crc16(imagen.first(kSumaCabecera));
}

// The game code as text (empty for an image too short to hold one).
inline std::string codigo_juego(Vista imagen) {
    if (imagen.size() < kCodigoJuego + 4) return {};
    return std::string(reinterpret_cast<const char*>(imagen.data() + kCodigoJuego), 4);
}

}  // namespace kv
