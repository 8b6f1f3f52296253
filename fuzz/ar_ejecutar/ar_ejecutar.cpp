// One cheat code of arbitrary words against a memory whose reads the input
// decides: the code is the input read as little-endian words, and each read
// returns the next input bytes, from the end backwards, so conditions, loads
// and copies take whatever values the fuzzer chooses. Whatever the code, the
// run stays within its budget of memory operations.
#include <cstdlib>

#include "semillas.hpp"
#include "trucos.hpp"

namespace {

kv::Vista g_entrada;
std::size_t g_cursor = 0;
std::uint64_t g_accesos = 0;

std::uint32_t siguiente(int bytes) {
    ++g_accesos;
    std::uint32_t valor = 0;
    for (int i = 0; i < bytes && !g_entrada.empty(); ++i) {
        valor |= static_cast<std::uint32_t>(g_entrada[g_entrada.size() - 1 - g_cursor % g_entrada.size()]) << (8 * i);
        ++g_cursor;
    }
    return valor;
}

std::uint32_t leer32(std::uint32_t) { return siguiente(4); }
std::uint16_t leer16(std::uint32_t) { return static_cast<std::uint16_t>(siguiente(2)); }
std::uint8_t leer8(std::uint32_t) { return static_cast<std::uint8_t>(siguiente(1)); }
void escribir(std::uint32_t, std::uint32_t) { ++g_accesos; }

kv::Bytes codigo(std::initializer_list<std::uint32_t> palabras) {
    kv::Bytes b;
    for (const std::uint32_t w : palabras) kv::anadir_u32(b, w);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Counting loops: one that ends just within a code's budget, one that
    // never ends, and a copy of billions of bytes.
    const auto contar = [](std::uint32_t veces) {
        return codigo({0xC0000000, veces, 0xD3000000, 0, 0xD9000000, 0x02010000, 0xD4000000, 1, 0xD6000000,
                       0x02010000, 0xD1000000, 0});
    };
    fuzz::sembrar(*argc, *argv,
                  {contar(static_cast<std::uint32_t>(kv1::presupuesto_por_fotograma / 8)), contar(0xFFFFFFFF),
                   codigo({0xD3000000, 0x02000000, 0xF2100000, 0xFFFFFFFF})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    g_entrada = kv::Vista(datos, largo);
    g_cursor = 0;
    g_accesos = 0;
    kv1::ArCode codigo;
    for (std::size_t i = 0; i + 4 <= largo; i += 4) codigo.palabras.push_back(kv::u32(g_entrada, i));
    const kv1::ArMem mem = {leer32, leer16, leer8, escribir, escribir, escribir};
    const bool completo = kv1::ar_ejecutar(codigo, mem);
    if (g_accesos > kv1::presupuesto_por_fotograma) std::abort();
    if (codigo.palabras.size() < 2 && (!completo || g_accesos != 0)) std::abort();
    return 0;
}
