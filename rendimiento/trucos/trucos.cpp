// One emulated frame of cheat codes: 50 codes of 10 lines each, every one
// with conditions, a pointer load and a four-pass loop, run through the
// frame export against the simulated memory. The frame itself lasts 16.7 ms;
// the codes should cost a few microseconds of it. And the worst frame that
// runaway codes can make.
#include <benchmark/benchmark.h>

#include "codigos_realistas.hpp"
#include "estado.hpp"

namespace {

namespace mem = kv::memoria_ds;

void fotograma_de_50_codigos(benchmark::State& estado) {
    mem::borrar();
    kv1::g_trucos = rendimiento::codigos_realistas(50);
    for (auto _ : estado) kv1_mods_fotograma_v1(&mem::host_mem());
    estado.SetItemsProcessed(estado.iterations() * 50);
    kv1::g_trucos.clear();
}
BENCHMARK(fotograma_de_50_codigos)->Unit(benchmark::kMicrosecond);

// The worst frame 200 runaway codes can make (each counts up without end):
// before any of them has been switched off, the frame runs as many as its
// total allows and no more. (Without that total: about a second a frame.)
void peor_fotograma_de_200_desbocados(benchmark::State& estado) {
    mem::borrar();
    kv1::g_trucos.clear();
    for (std::uint32_t n = 0; n < 200; ++n) {
        const std::uint32_t d = 0x02010000 + 4 * n;
        kv1::g_trucos.push_back({{0xC0000000, 0xFFFFFFFF, 0xD3000000, 0, 0xD9000000, d, 0xD4000000, 1, 0xD6000000, d,
                                  0xD1000000, 0}});
    }
    kv1::g_log = [](const char*) {};
    for (auto _ : estado) {
        estado.PauseTiming();
        for (kv1::ArCode& c : kv1::g_trucos) c.apagado = c.espera = false;
        estado.ResumeTiming();
        kv1_mods_fotograma_v1(&mem::host_mem());
    }
    kv1::g_trucos.clear();
    kv1::g_log = nullptr;
}
BENCHMARK(peor_fotograma_de_200_desbocados)->Unit(benchmark::kMillisecond);

}  // namespace
