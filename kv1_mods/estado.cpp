#include "estado.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "plataforma.hpp"

namespace kv1 {

const HostRom* H = nullptr;
LogFn g_log = nullptr;
const HostMem* g_mem = nullptr;
std::vector<ArCode> g_trucos;
std::vector<std::uint32_t> g_fondo_ficha;
std::vector<std::uint32_t> g_fondo_abajo;
kv::Bytes g_unitno, g_unitstat, g_curvas, g_itemdat, g_cmddat, g_lvup, g_cmdstr, g_fuente12, g_smstat, g_z05,
    g_fac_h, g_fac_b, g_fab_h, g_fab_b, g_ih_h, g_ih_b, g_mbd_h, g_mbd_b;

void logf(const char* formato, ...) {
    char linea[512];
    va_list args;
    va_start(args, formato);
    const int n = std::vsnprintf(linea, sizeof linea, formato, args);
    va_end(args);
    if (n < 0) return;
    if (g_log) {
        g_log(linea);
    } else {
        std::fprintf(stderr, "%s\n", linea);
    }
}

std::filesystem::path carpeta_mods() {
    // The launcher's path, as UTF-8 (read wide on Windows).
    const auto variable = kv::plataforma::leer_entorno("KV1_MODS_DIR");
    if (variable && !variable->empty()) return kv::plataforma::ruta_utf8(*variable);
    std::error_code ec;
    if (std::filesystem::is_directory("mods", ec)) return "mods";
    if (std::filesystem::is_directory("../mods", ec)) return "../mods";
    return "mods";
}

bool sin_mods() {
    const auto v = kv::plataforma::leer_entorno("KV1_SIN_MODS");
    return v && !v->empty() && *v != "0";
}

bool leer(const std::filesystem::path& ruta, kv::Bytes& destino, std::uintmax_t limite) {
    switch (kv::leer_archivo_en(ruta, limite, destino)) {
    case kv::Lectura::leido: return true;
    case kv::Lectura::no_es_archivo:
        logf("[mods] %s no es un archivo normal; se omite", kv::plataforma::texto_utf8(ruta).c_str());
        return false;
    case kv::Lectura::demasiado_grande:
        logf("[mods] %s pasa de %llu bytes; se omite", kv::plataforma::texto_utf8(ruta).c_str(),
             static_cast<unsigned long long>(limite));
        return false;
    default: return false;
    }
}

}  // namespace kv1
