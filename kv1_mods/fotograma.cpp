#include "fotograma.hpp"

#include <cstdlib>
#include <exception>

#include "estado.hpp"
#include "plataforma.hpp"
#include "senal.hpp"
#include "tecnicas.hpp"
#include "trucos.hpp"

namespace kv1 {

namespace {

// One step's failure (out of memory for the search's copy, say) leaves the
// others to run.
template <typename F>
void paso(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

void fotograma(const HostMem* mem) {
    const bool valida = mem && mem->version != KV1_HOSTMEM_SIN_DATOS;
    if (valida) g_mem = mem;
    paso(kv1_senal_npc);
    paso(kv1_niveles_tick);
    // Read on every call: the diagnostic hooks can be switched while running.
    // Only the first character counts.
    const char prueba = kv::plataforma::leer_entorno("KV1_PRUEBA_GANCHO").value_or(" ").c_str()[0];
    if (prueba == '1') paso(kv1_inyeccion_tick);
    if (prueba == '2') paso(kv1_prueba2_tick);
    if (valida && !g_trucos.empty() && !sin_mods()) paso([mem] { ejecutar_trucos(*mem); });
}

}  // namespace kv1
