// The game as the watchers see it: the simulated main memory with player
// records, notice objects and the banner code, and the technique tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bytes.hpp"
#include "ent/control.hpp"
#include "estado.hpp"
#include "memoria_ds.hpp"
#include "senal.hpp"
#include "tecnicas.hpp"

namespace prueba {

namespace mem = kv::memoria_ds;

inline std::uint32_t leer32(std::uint32_t d) { return kv::u32(mem::principal(), d - mem::inicio); }
inline std::uint16_t leer16(std::uint32_t d) { return kv::u16(mem::principal(), d - mem::inicio); }
inline std::uint8_t leer8(std::uint32_t d) { return kv::u8(mem::principal(), d - mem::inicio); }
inline void poner32(std::uint32_t d, std::uint32_t v) { kv::poner_u32(mem::principal(), d - mem::inicio, v); }
inline void poner16(std::uint32_t d, std::uint16_t v) { kv::poner_u16(mem::principal(), d - mem::inicio, v); }
inline void poner8(std::uint32_t d, std::uint8_t v) { mem::principal()[d - mem::inicio] = v; }

inline std::uint32_t registro(int i) { return 0x020E0480 + 252 * static_cast<std::uint32_t>(i); }

struct Jugador {
    std::string nombre = "Kiko";
    std::uint8_t nivel = 10;
    std::uint16_t numero = 1;
    std::array<std::uint16_t, 6> tecnicas{};
    std::array<std::uint8_t, 6> usos{};
    std::uint32_t objeto_aviso = 0;
};

inline void poner_jugador(int i, const Jugador& j) {
    const std::uint32_t r = registro(i);
    for (std::size_t b = 0; b < 16; ++b) poner8(r + b, b < j.nombre.size() ? j.nombre[b] : 0);
    poner8(r + 0xAA, j.nivel);
    poner16(r + 0x42, j.numero);
    for (int s = 0; s < 6; ++s) {
        poner16(r + 0x98 + 2 * s, j.tecnicas[s]);
        poner8(r + 0xA4 + s, j.usos[s]);
    }
    poner32(r + 0xE8, j.objeto_aviso);
}

inline void poner_usos(int jugador, int hueco, std::uint8_t usos) { poner8(registro(jugador) + 0xA4 + hueco, usos); }

// command.dat with `cuantas` techniques, technique t of level group grupos[t]
// (0 where none is given), and its name number t.
inline kv::Bytes command_dat(std::initializer_list<std::pair<int, std::uint8_t>> grupos, int cuantas = 16) {
    kv::Bytes b(28 * static_cast<std::size_t>(cuantas), 0);
    for (int t = 0; t < cuantas; ++t) kv::poner_u16(b, 28 * t + 20, static_cast<std::uint16_t>(t));
    for (const auto& [t, g] : grupos) b[28 * t + 16] = g;
    return b;
}

// One lvup_command.dat record: its group and thresholds, 0xFF after them
// when there are fewer than twenty.
inline void anadir_niveles(kv::Bytes& b, std::uint8_t grupo, std::initializer_list<std::uint8_t> umbrales) {
    const std::size_t inicio = b.size();
    b.resize(inicio + 41, 0);
    b[inicio] = grupo;
    int n = 0;
    for (const std::uint8_t u : umbrales) b[inicio + 1 + 2 * n++] = u;
    if (n < 20) b[inicio + 1 + 2 * n] = 0xFF;
}

// The banner code around its hook point and the function return of
// diagnostic hook 1, as the game holds them.
inline void poner_codigo_del_juego() {
    poner32(kv1::kGanchoCartel - 4, kv1::kAntesGanchoCartel);
    poner32(kv1::kGanchoCartel, kv1::kOriginalCartel);
    poner32(kv1::kGanchoCartel + 4, kv1::kTrasGanchoCartel);
    poner32(kv1::kGanchoPrueba1, kv1::kOriginalPrueba1);
}

// Everything back to a library just loaded with an empty memory.
inline void reiniciar_todo() {
    mem::borrar();
    kv1::reiniciar_senal();
    kv1::reiniciar_tecnicas();
    kv1::g_mem = nullptr;
    kv1::g_trucos.clear();
    kv1::g_fondo_abajo.clear();
    kv1::g_cmddat.clear();
    kv1::g_lvup.clear();
    kv1::g_cmdstr.clear();
    ent::cerrar();
}

}  // namespace prueba
