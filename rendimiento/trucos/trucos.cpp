// One emulated frame of cheat codes: 50 codes of 10 lines each, every one
// with conditions, a pointer load and a four-pass loop, run through the
// frame export against the simulated memory. The frame itself lasts 16.7 ms;
// the codes should cost a few microseconds of it.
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

}  // namespace
