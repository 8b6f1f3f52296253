// The overlay's state put back to how the library starts, for each test:
// the tests share one process and the overlay keeps module-level state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "constructor_tablas.hpp"
#include "estado.hpp"
#include "ent/control.hpp"
#include "ent/overlay.hpp"
#include "ent/pantalla.hpp"
#include "ent/datos.hpp"
#include "ent/reglas.hpp"
#include "ent/texto.hpp"

namespace prueba {

inline void reiniciar_overlay() {
    ent::reiniciar();
    kv1::g_mem = nullptr;
    for (kv::Bytes* b : {&kv1::g_unitno, &kv1::g_unitstat, &kv1::g_curvas, &kv1::g_itemdat, &kv1::g_cmddat,
                         &kv1::g_lvup, &kv1::g_cmdstr, &kv1::g_fuente12})
        b->clear();
    kv1::g_fondo_abajo.clear();
}

// The game tables of `t` where the composition leaves them in the library.
inline void poner_tablas(const kv::constructor::TablasJuego& t) {
    kv1::g_unitno = t.unitno;
    kv1::g_unitstat = t.unitstat;
    kv1::g_curvas = t.curvas;
    kv1::g_itemdat = t.objetos;
    kv1::g_cmddat = t.tecnicas;
    kv1::g_cmdstr = t.nombres_tecnicas;
    kv1::g_lvup = t.niveles;
}

inline std::uint32_t px(int x, int y) { return ent::pantalla_abajo[y * ent::kAncho + x]; }

inline int pintados() {
    return static_cast<int>(std::count_if(std::begin(ent::pantalla_abajo), std::end(ent::pantalla_abajo), [](std::uint32_t p) { return p != 0; }));
}

inline bool arriba_intacto() {
    return std::all_of(std::begin(ent::pantalla_arriba), std::end(ent::pantalla_arriba), [](std::uint32_t p) { return p == 0; });
}

}  // namespace prueba
