// Cheat codes shaped like real ones, for the benchmarks: ten lines each,
// with conditions, a pointer load and a four-pass loop, each code working on
// its own 1 KiB of main memory from 0x02010000.
#pragma once

#include <cstdint>
#include <vector>

#include "bytes.hpp"
#include "memoria_ds.hpp"
#include "trucos.hpp"

namespace rendimiento {

inline std::uint32_t base_codigo(std::uint32_t n) { return 0x02010000 + n * 0x400; }

inline kv1::ArCode codigo_realista(std::uint32_t n) {
    const std::uint32_t base = base_codigo(n);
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

// `cuantos` such codes, and the pointers they follow set in the simulated memory.
inline std::vector<kv1::ArCode> codigos_realistas(std::uint32_t cuantos) {
    namespace mem = kv::memoria_ds;
    std::vector<kv1::ArCode> codigos;
    for (std::uint32_t n = 0; n < cuantos; ++n) {
        codigos.push_back(codigo_realista(n));
        const std::uint32_t base = base_codigo(n);
        kv::poner_u32(mem::principal(), base + 4 - mem::inicio, base + 0x100);
    }
    return codigos;
}

}  // namespace rendimiento
