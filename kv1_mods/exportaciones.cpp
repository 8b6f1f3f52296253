// The library's exports: thin C-linkage doors into the rest of it. Nothing
// may escape one as an exception, so each catches everything.
#include <exception>

#include "componer.hpp"
#include "ent/control.hpp"
#include "estado.hpp"
#include "fotograma.hpp"
#include "lista_mods.hpp"
#include "paquetes.hpp"
#include "plataforma.hpp"

using namespace kv1;

extern "C" {

KV1_MODS_API int kv1_mods_componer_v1(const HostRom* rom) {
    if (!rom || rom->version != KV1_HOSTROM_VERSION) return 0;
    H = rom;
    g_log = rom->log;
    try {
        componer();
    } catch (const std::exception& e) {
        // Out of memory half-way, say: what was composed so far stays.
        logf("[mods] composicion interrumpida: %s", e.what());
    }
    return 1;
}

KV1_MODS_API void kv1_mods_fotograma_v1(const HostMem* mem) {
    try {
        fotograma(mem);
    } catch (const std::exception&) {
    }
}

KV1_MODS_API uint32_t kv1_mods_trucos_v1(void) { return static_cast<uint32_t>(g_trucos.size()); }

KV1_MODS_API int kv1_mods_lista_v1(char (*nombres)[KV1_MODS_NOMBRE], int* activos, int max) {
    try {
        return lista_mods(nombres, activos, max);
    } catch (const std::exception&) {
        return 0;
    }
}

KV1_MODS_API void kv1_mods_guardar_v1(const char (*nombres)[KV1_MODS_NOMBRE], const int* activos, int n) {
    try {
        guardar_mods(nombres, activos, n);
    } catch (const std::exception&) {
    }
}

KV1_MODS_API int kv1_mods_overlay_disponible_v1(void) {
    try {
        return ent::disponible() ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

KV1_MODS_API int kv1_mods_overlay_activo_v1(void) { return ent::abierto ? 1 : 0; }

KV1_MODS_API void kv1_mods_overlay_alternar_v1(void) {
    try {
        ent::alternar();
    } catch (const std::exception&) {
    }
}

KV1_MODS_API void kv1_mods_overlay_teclas_v1(uint32_t teclas) {
    try {
        ent::teclas(teclas);
    } catch (const std::exception&) {
    }
}

KV1_MODS_API void kv1_mods_overlay_toque_v1(int x, int y, int pulsado) {
    try {
        ent::toque(x, y, pulsado != 0);
    } catch (const std::exception&) {
    }
}

KV1_MODS_API int kv1_mods_overlay_dibujar_v1(const uint32_t* arriba, int peticion, int, int,
                                             const uint32_t** salida_arriba, const uint32_t** salida_abajo) {
    try {
        return ent::dibujar(arriba, peticion, salida_arriba, salida_abajo) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

KV1_MODS_API void kv1_mods_overlay_ctrl_v1(int pulsado) { kv::plataforma::ctrl_del_runner(pulsado != 0); }

KV1_MODS_API int kv1_pk_combinar(const uint8_t* cabecera, std::size_t largo_cabecera, const uint8_t* cuerpo,
                                 std::size_t largo_cuerpo, const std::map<uint32_t, std::vector<uint8_t>>& piezas,
                                 std::vector<uint8_t>& cabecera_salida, std::vector<uint8_t>& cuerpo_salida) {
    try {
        const kv::Vista vista_cabecera = cabecera ? kv::Vista(cabecera, largo_cabecera) : kv::Vista();
        const kv::Vista vista_cuerpo = cuerpo ? kv::Vista(cuerpo, largo_cuerpo) : kv::Vista();
        return kv::combinar_paquete(vista_cabecera, vista_cuerpo, piezas, cabecera_salida, cuerpo_salida) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // extern "C"
