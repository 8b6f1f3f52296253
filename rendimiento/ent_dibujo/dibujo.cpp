// One drawing call of the open overlay with the player card, as the runner
// makes it every frame: the per-frame input step, the training screen and the
// card, from the demo roster and the demo's game tables. A frame lasts
// 16.7 ms; the call should stay well under 1 ms once the pictures are cached.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "constructor_plantilla.hpp"
#include "constructor_tablas.hpp"
#include "ent/control.hpp"
#include "entorno_ent.hpp"
#include "estado.hpp"
#include "kv1_mods.h"
#include "memoria_ds.hpp"

namespace {

namespace mem = kv::memoria_ds;
namespace c = kv::constructor;

void dibujar_con_ficha(benchmark::State& estado) {
    mem::borrar();
    c::plantilla_demo(mem::principal());
    prueba::poner_tablas(c::tablas_demo());
    kv1::g_fondo_abajo.assign(KV1_PANTALLA_ANCHO * KV1_PANTALLA_ALTO, 0xFF203040u);
    kv1::g_fondo_ficha.assign(KV1_PANTALLA_ANCHO * KV1_PANTALLA_ALTO, 0xFF405060u);
    kv1_mods_fotograma_v1(&mem::host_mem());
    kv1_mods_overlay_alternar_v1();
    kv1_mods_overlay_teclas_v1(0);
    kv1_mods_overlay_teclas_v1(KV1_TECLA_DERECHA);  // a point assigned: the simulation has work
    const std::uint32_t *arriba = nullptr, *abajo = nullptr;
    for (auto _ : estado) {
        kv1_mods_overlay_teclas_v1(0);
        benchmark::DoNotOptimize(kv1_mods_overlay_dibujar_v1(nullptr, KV1_OVERLAY_CON_FICHA, 0, 0, &arriba, &abajo));
        benchmark::DoNotOptimize(arriba);
    }
    ent::cerrar();
}
BENCHMARK(dibujar_con_ficha)->Unit(benchmark::kMicrosecond);

}  // namespace
