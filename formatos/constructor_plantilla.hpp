// Builds the game's player roster in a picture of DS main memory (the span
// starts at 0x02000000; main memory is 4 MiB): 100 player records of 252
// bytes from 0x020E0480 and the passion counter, a u32 at 0x020CABA0.
//
// Record fields written (offsets from the record start):
//   0x00 name (16 bytes)      0x20 second name line (16)   0x42 u16 unit number
//   0x44 u16 face             0x4E u8 body variant         0x52 u8 card badge
//   0x54 u8 body series       0x55 u8 body family (bits 5-7)   0x5A u8 element
//   0x70 3 × u16 items        0x78 2 × s16 training bonus  0x94 2 × u16 current
//   0x98 6 × u16 techniques   0xA4 6 × u8 technique uses   0xAA u8 level
//   0xAF 7 × s8 training offsets (unit-table order)        0xB7 u8 card badge
//   0xD0 2 × u16 maxima       0xD4 2 × u16 second copies of the maxima
//   0xD8 7 × u8 shown values  0xDF 7 × u8 capped values    0xE8 u32 notice object
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kv::constructor {

inline constexpr std::uint32_t kInicioMemoria = 0x02000000;
inline constexpr std::uint32_t kJugadoresDs = 0x020E0480;
inline constexpr std::uint32_t kTamJugadorDs = 252;
inline constexpr std::uint32_t kPasionDs = 0x020CABA0;
// The players' notice objects (record offset 0xE8 points at one), idle.
inline constexpr std::uint32_t kAvisosDs = 0x02300000;
inline constexpr std::uint32_t kTamAvisoDs = 0x20;

struct JugadorDs {
    std::string nombre;   // game bytes, cut to 16
    std::string nombre2;  // game bytes, cut to 16
    std::uint16_t unidad = 0;
    std::uint16_t cara = 0;
    std::uint8_t variante = 0, insignia = 0, serie = 0, familia = 0, elemento = 0, insignia2 = 0;
    std::uint16_t objetos[3] = {};
    std::int16_t bono[2] = {};
    std::uint16_t actual[2] = {};
    std::uint16_t tecnicas[6] = {};
    std::uint8_t usos[6] = {};
    std::uint8_t nivel = 0;
    std::int8_t desvios[7] = {};
    std::uint16_t maximo[2] = {};
    std::uint16_t maximo_copia[2] = {};
    std::uint8_t mostrados[7] = {};
    std::uint8_t con_tope[7] = {};
    std::uint32_t aviso = 0;
};

// Address of a slot's record.
constexpr std::uint32_t direccion_jugador(int slot) {
    return kJugadoresDs + kTamJugadorDs * static_cast<std::uint32_t>(slot);
}

// Writes the whole 252-byte record of `slot` (bytes not listed above become 0).
void escribir_jugador(std::span<std::uint8_t> memoria, int slot, const JugadorDs& j);
void escribir_pasion(std::span<std::uint8_t> memoria, std::uint32_t pasion);

// A demo roster: eight named players in slots 0 to 9 using the units,
// items and techniques of `tablas_demo`, slots that do not count as players
// among them (a blank name, a name starting with a control byte, levels 0
// and 100), an idle notice object for each, and passion for 40 training
// points.
void plantilla_demo(std::span<std::uint8_t> memoria);

}  // namespace kv::constructor
