// One emulated frame of cheat codes: 50 codes of 10 lines each, every one
// with conditions, a pointer load and a four-pass loop, run through the
// frame export against the simulated memory. The frame itself lasts 16.7 ms;
// the codes should cost a few microseconds of it.
#include <benchmark/benchmark.h>

#include "estado.hpp"
#include "memoria_ds.hpp"

namespace {

namespace mem = kv::memoria_ds;

kv1::ArCode codigo_realista(std::uint32_t n) {
    const std::uint32_t base = 0x02010000 + n * 0x400;
    return {{
        0x90000000 | (base & 0x0FFFFFFF), 0xFCFF0000,          // keys held (masked 16-bit test)
        0x60000000 | ((base + 4) & 0x0FFFFFFF), 0,             // the pointer is set
        0xB0000000 | ((base + 4) & 0x0FFFFFFF), 0,             // offset = the pointer
        0xC0000000, 3,                                          // four records:
        0xDA000000, 0x10,                                       //   load a halfword
        0xD4000000, 1,                                          //   add one
        0xD7000000, 0x10,                                       //   store it, offset += 2
        0xD1000000, 0,                                          // loop end, conditions closed
        0x10000000 | ((base + 8) & 0x0FFFFFFF), 9999,           // a 16-bit write
        0xD2000000, 0,                                          // reset
    }};
}

void fotograma_de_50_codigos(benchmark::State& estado) {
    mem::borrar();
    kv1::g_trucos.clear();
    for (std::uint32_t n = 0; n < 50; ++n) {
        kv1::g_trucos.push_back(codigo_realista(n));
        const std::uint32_t base = 0x02010000 + n * 0x400;
        kv::poner_u32(mem::principal(), base + 4 - mem::inicio, base + 0x100);
    }
    for (auto _ : estado) kv1_mods_fotograma_v1(&mem::host_mem());
    estado.SetItemsProcessed(estado.iterations() * 50);
    kv1::g_trucos.clear();
}
BENCHMARK(fotograma_de_50_codigos)->Unit(benchmark::kMicrosecond);

}  // namespace
