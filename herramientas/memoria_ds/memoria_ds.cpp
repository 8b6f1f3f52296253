#include "memoria_ds.hpp"

#include <algorithm>
#include <cstring>

namespace kv::memoria_ds {

namespace {

std::uint8_t g_ram[tamano];
std::uint64_t g_accesos = 0;

std::uint32_t leer_bytes(std::uint32_t direccion, int cuantos) {
    ++g_accesos;
    std::uint32_t valor = 0;
    for (int i = 0; i < cuantos; ++i) {
        const std::uint32_t d = direccion + static_cast<std::uint32_t>(i) - inicio;
        if (d < tamano) valor |= static_cast<std::uint32_t>(g_ram[d]) << (8 * i);
    }
    return valor;
}

void escribir_bytes(std::uint32_t direccion, std::uint32_t valor, int cuantos) {
    ++g_accesos;
    for (int i = 0; i < cuantos; ++i) {
        const std::uint32_t d = direccion + static_cast<std::uint32_t>(i) - inicio;
        if (d < tamano) g_ram[d] = static_cast<std::uint8_t>(valor >> (8 * i));
    }
}

std::uint32_t leer32(std::uint32_t d) { return leer_bytes(d, 4); }
std::uint16_t leer16(std::uint32_t d) { return static_cast<std::uint16_t>(leer_bytes(d, 2)); }
std::uint8_t leer8(std::uint32_t d) { return static_cast<std::uint8_t>(leer_bytes(d, 1)); }
void escribir32(std::uint32_t d, std::uint32_t v) { escribir_bytes(d, v, 4); }
void escribir16(std::uint32_t d, std::uint32_t v) { escribir_bytes(d, v, 2); }
void escribir8(std::uint32_t d, std::uint32_t v) { escribir_bytes(d, v, 1); }

int copiar(std::uint32_t direccion, void* destino, std::uint32_t largo) {
    ++g_accesos;
    const std::uint32_t d = direccion - inicio;
    if (!destino || direccion < inicio || d > tamano || largo > tamano - d) return 0;
    std::memcpy(destino, g_ram + d, largo);
    return 1;
}

const HostMem g_host = {KV1_HOSTMEM_COPIA, leer32, leer16, leer8, escribir32, escribir16, escribir8, copiar};

}  // namespace

std::span<std::uint8_t> principal() { return g_ram; }

void borrar() {
    std::fill(std::begin(g_ram), std::end(g_ram), std::uint8_t{0});
    g_accesos = 0;
}

std::uint64_t accesos() { return g_accesos; }

const HostMem& host_mem() { return g_host; }

}  // namespace kv::memoria_ds
