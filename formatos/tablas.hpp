// The game's data tables, as the overlay and the technique watchers read
// them (little-endian, record size in brackets; the writers are in
// constructor_tablas.hpp):
//
//   unitno.dat        [2]   u16 unit number of unitstat record i (12 bits count)
//   unitstat.dat      [80]  0x02 u16 stat-0 reference, 0x0A u16 stat-1 reference,
//                           0x10 + 4g growth group g (lo, hi, curve, unused),
//                           0x3C u16 total cap of the byte stats
//   status_up.dat     [104] curve c: byte L − 1 is the percentage reached at level L
//   item.dat          [48]  bytes 0-31 the name
//   command.dat       [28]  byte 0 type, byte 8 element, byte 16 level group,
//                           0x14 u16 name number
//   command.STR       [32]  the name
//   lvup_command.dat  [41]  byte 0 the group, then up to twenty thresholds at the
//                           odd bytes 1 to 39, the first 0xFF ending them
//
// Every reader takes the table as a byte span and gives nothing (null, 0,
// an empty record) for a record the table does not hold whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bytes.hpp"

namespace kv::tablas {

inline constexpr std::size_t kUnidad = 80;
inline constexpr std::size_t kCurva = 104;
inline constexpr std::size_t kObjeto = 48;
inline constexpr std::size_t kNombreObjeto = 32;
inline constexpr std::size_t kTecnica = 28;
inline constexpr std::size_t kNombreTecnica = 32;
inline constexpr std::size_t kNiveles = 41;
inline constexpr int kUmbrales = 20;
inline constexpr int kGruposCrecimiento = 7;
// Unit numbers are 12 bits in the player record: no other can match.
inline constexpr std::size_t kNumerosUnidad = 0x1000;

// Record `n` of a table of `tam`-byte records, or null when it is not whole.
const std::uint8_t* registro(Vista tabla, std::uint64_t n, std::size_t tam);

// For each unit number, its first record in unitno (−1 when none).
using IndiceUnidades = std::array<std::int32_t, kNumerosUnidad>;
void indexar_unidades(Vista unitno, IndiceUnidades& indice);

// The unit record's fields; `unidad` is a whole unitstat record.
inline unsigned referencia(const std::uint8_t* unidad, int stat) {
    const std::uint8_t* p = unidad + (stat == 0 ? 0x02 : 0x0A);
    return static_cast<unsigned>(p[0] | p[1] << 8);
}
inline unsigned tope(const std::uint8_t* unidad) { return static_cast<unsigned>(unidad[0x3C] | unidad[0x3D] << 8); }
// Growth group g (0 to 6): {lo, hi, curve, unused}.
inline const std::uint8_t* grupo_crecimiento(const std::uint8_t* unidad, int g) { return unidad + 0x10 + 4 * g; }

// The percentage curve `curva` reaches at `nivel`: 0 outside levels 1 to 99
// or the table.
int porcentaje(Vista curvas, int curva, int nivel);

// Item `n`'s 32 name bytes, or null for item 0 (the game's "no item") and
// any record not whole.
const std::uint8_t* nombre_objeto(Vista objetos, int n);

struct Tecnica {
    std::uint8_t tipo = 0;
    std::uint8_t elemento = 0;
    std::uint8_t grupo = 0;      // level group, 0: no grades
    std::uint16_t nombre = 0;    // record in command.STR
};
// Technique `n`'s record; false for technique 0 and any record not whole.
bool tecnica(Vista tecnicas, int n, Tecnica& t);
// The 32 bytes of name record `k`, or null when not whole.
const std::uint8_t* nombre_tecnica(Vista nombres, std::size_t k);
// Whether any technique has a level group.
bool hay_grupo_niveles(Vista tecnicas);

// Each level group's thresholds, from its first lvup_command record.
struct Umbrales {
    bool hay = false;  // the group has a record
    std::uint8_t cuantos = 0;
    std::array<std::uint8_t, kUmbrales> valores{};
};
using IndiceNiveles = std::array<Umbrales, 256>;
void indexar_niveles(Vista niveles, IndiceNiveles& indice);

}  // namespace kv::tablas
