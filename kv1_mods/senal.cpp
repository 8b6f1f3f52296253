#include "senal.hpp"

#include <cstring>

#include "bytes.hpp"
#include "ent/control.hpp"
#include "ent/overlay.hpp"
#include "estado.hpp"

namespace kv1 {

namespace {

constexpr std::uint32_t kInicioPrincipal = 0x02000000;
constexpr std::uint32_t kTamanoPrincipal = 0x400000;
constexpr std::uint32_t kBloqueCopia = 0x10000;

struct Vigia {
    std::vector<std::uint32_t> conocidas{kSenalInicial};
    std::uint32_t dir = 0;
    int espera = 0;
    kv::Bytes ram;  // the search's copy of main memory, kept once made
    bool avisado = false;
    bool fallo = false;
};

Vigia& vigia() {
    static Vigia v;
    return v;
}

bool con_copia(const HostMem& mem) { return mem.version >= KV1_HOSTMEM_COPIA && mem.copiar; }

// The whole main memory into `ram`, block by block. False (reported once)
// when a block cannot be copied.
bool copiar_principal(Vigia& v, const HostMem& mem) {
    v.ram.resize(kTamanoPrincipal);
    for (std::uint32_t hecho = 0; hecho < kTamanoPrincipal; hecho += kBloqueCopia) {
        if (mem.copiar(kInicioPrincipal + hecho, v.ram.data() + hecho, kBloqueCopia) == 0) {
            if (!v.fallo) logf("[mods] NPC entrenador: no puedo copiar la memoria del juego");
            v.fallo = true;
            return false;
        }
    }
    return true;
}

// The first word of the copy equal to the signal whose halfword before is
// neither 1 nor 2 (the script's own copy of the word sits behind its command
// number); 0 when there is none. The signal's first byte is looked for with
// memchr, which is many times faster over 4 MiB than comparing every word.
std::uint32_t buscar_en_copia(const kv::Bytes& ram) {
    constexpr auto primero = static_cast<unsigned char>(KV1_SENAL_NPC & 0xFF);
    const std::uint8_t* const inicio = ram.data();
    const std::uint8_t* const fin = inicio + ram.size();
    for (const std::uint8_t* p = inicio + 4; p < fin; ++p) {
        p = static_cast<const std::uint8_t*>(std::memchr(p, primero, static_cast<std::size_t>(fin - p)));
        if (!p) break;
        const auto i = static_cast<std::size_t>(p - inicio);
        if (i % 4 != 0 || kv::u32(ram, i) != KV1_SENAL_NPC) continue;
        const std::uint16_t antes = kv::u16(ram, i - 2);
        if (antes != 1 && antes != 2) return kInicioPrincipal + static_cast<std::uint32_t>(i);
    }
    return 0;
}

// The address holding the signal this frame, or 0.
std::uint32_t encontrar(Vigia& v, const HostMem& mem) {
    for (const std::uint32_t d : v.conocidas) {
        if (mem.leer32(d) == KV1_SENAL_NPC) return d;
    }
    if (!con_copia(mem)) return 0;
    // Counts only the frames in which the known places are empty.
    if (v.espera++ < kPausaBusqueda - 1) return 0;
    v.espera = 0;
    if (!copiar_principal(v, mem)) return 0;
    const std::uint32_t d = buscar_en_copia(v.ram);
    if (d == 0) return 0;
    logf("[mods] NPC entrenador: senal en 0x%08X", d);
    bool sabida = false;
    for (const std::uint32_t c : v.conocidas) sabida = sabida || c == d;
    if (!sabida && v.conocidas.size() < kSenalesConocidas) v.conocidas.push_back(d);
    return d;
}

}  // namespace

void kv1_senal_npc() {
    Vigia& v = vigia();
    if (!g_mem || g_fondo_abajo.empty()) return;
    const HostMem& mem = *g_mem;
    if (!v.avisado) {
        if (con_copia(mem)) logf("[mods] NPC entrenador: vigilando la senal del guion");
        else logf("[mods] NPC entrenador: el ejecutable es antiguo (sin copia de memoria); recompila con paso_mingw.sh");
        v.avisado = true;
    }
    const std::uint32_t d = encontrar(v, mem);
    if (d == 0) return;
    v.dir = d;
    // Consumed before anything else: a signal raised while the overlay is
    // open is spent without effect.
    mem.escribir32(v.dir, 0);
    if (!ent::g_overlay.abierto) ent::abrir();
}

const std::vector<std::uint32_t>& senales_conocidas() { return vigia().conocidas; }

void reiniciar_senal() { vigia() = Vigia{}; }

}  // namespace kv1
