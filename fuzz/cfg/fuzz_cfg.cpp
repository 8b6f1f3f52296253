// Settings files, mod.txt and mods.cfg are written by players and mod authors:
// their readers must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cfg.hpp"
#include "mods_cfg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    const lanz::Cfg tabla = lanz::leer_cfg_texto(texto);
    for (const auto& [clave, valor] : tabla) {
        if (clave.find('\n') != std::string::npos) __builtin_trap();  // lines never span a line feed
        (void)lanz::entero_inicial(valor);
    }
    // Whatever the file holds, only plain folder names come out as mods.
    for (const std::string& nombre : kv::leer_mods_cfg_texto(texto).activos)
        if (kv::revisar_nombre_mod(nombre) != kv::NombreMod::valido) __builtin_trap();
    return 0;
}
