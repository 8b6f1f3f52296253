// Builds the game tables the training overlay and the technique watchers
// read, laid out as the game's own files are (little-endian):
//
//   unitno.dat        u16 per unit: the unit number of unitstat record i
//   unitstat.dat      80 bytes per unit: 0x02 u16 stat-0 reference, 0x0A u16
//                     stat-1 reference, 0x10 + 4g growth group g (value at
//                     0 %, value at 100 %, curve, 0), 0x3C u16 total cap
//   status_up.dat     104 bytes per curve: byte L − 1 the percentage at level L
//   item.dat          48 bytes per item: name (32 bytes), 0x20 u16 price
//   command.dat       28 bytes per technique: 0 type, 8 element, 16 level
//                     group, 0x14 u16 name number
//   command.STR       32 bytes per name
//   lvup_command.dat  41 bytes per level group: 0 group, then thresholds at
//                     the odd offsets 1 to 39, 0xFF after the last
//
// Names are given in game encoding and cut to their field.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bytes.hpp"

namespace kv::constructor {

struct GrupoCrecimiento {
    std::uint8_t bajo = 0;   // value at the curve's 0 %
    std::uint8_t alto = 0;   // value at its 100 %
    std::uint8_t curva = 0;  // curve number in status_up.dat
};

struct UnidadJuego {
    std::uint16_t numero = 0;
    std::uint16_t referencia[2] = {};  // stats 0 and 1, for the 999 limit
    GrupoCrecimiento grupos[7];        // the byte stats in unit-table order
    std::uint16_t tope = 0;            // total cap of the byte stats; 0 = none
};

struct ObjetoJuego {
    std::string nombre;
    std::uint16_t precio = 0;
};

struct TecnicaJuego {
    std::uint8_t tipo = 0;
    std::uint8_t elemento = 0;
    std::uint8_t grupo_niveles = 0;  // 0: no grades
    std::uint16_t nombre = 0;        // record number in command.STR
};

struct NivelesTecnica {
    std::uint8_t grupo = 0;
    std::vector<std::uint8_t> umbrales;  // at most 20 use counts
};

Bytes construir_unitno(const std::vector<UnidadJuego>& unidades);
Bytes construir_unitstat(const std::vector<UnidadJuego>& unidades);
// One curve per entry: the percentages of levels 1, 2, ... (at most 99;
// missing levels repeat the last one given).
Bytes construir_curvas(const std::vector<std::vector<std::uint8_t>>& curvas);
// Record i for entry i (entry 0 is the game's "no item").
Bytes construir_objetos(const std::vector<ObjetoJuego>& objetos);
Bytes construir_tecnicas(const std::vector<TecnicaJuego>& tecnicas);
Bytes construir_nombres_tecnicas(const std::vector<std::string>& nombres);
Bytes construir_niveles(const std::vector<NivelesTecnica>& niveles);

// A curve rising evenly from 1 % at level 1 to 100 % at level 99.
std::vector<std::uint8_t> curva_lineal();

// Every table of the demo: a handful of units, curves, items and techniques
// that the demo roster (constructor_plantilla.hpp) refers to.
struct TablasJuego {
    Bytes unitno, unitstat, curvas, objetos, tecnicas, nombres_tecnicas, niveles;
};
TablasJuego tablas_demo();

// The tables with their ROM paths ("/data_qx/logic/..."), in a fixed order.
std::vector<std::pair<std::string, Bytes>> archivos_tablas(const TablasJuego& t);

}  // namespace kv::constructor
