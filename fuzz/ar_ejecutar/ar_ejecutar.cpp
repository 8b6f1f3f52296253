// One cheat code of arbitrary words against a memory whose reads the input
// decides: the code is the input read as little-endian words, and each read
// returns the next input bytes, from the end backwards, so conditions, loads
// and copies take whatever values the fuzzer chooses. Whatever the code, the
// run stays within its budget of memory operations.
#include <cstdlib>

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

}  // namespace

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
