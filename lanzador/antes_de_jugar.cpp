#include "antes_de_jugar.hpp"

#include <fstream>
#include <system_error>

#include "bytes.hpp"
#include "cabecera_nds.hpp"
#include "plataforma.hpp"

namespace lanz {

namespace {

namespace fs = std::filesystem;

Problema comprobar_rom(const fs::path& rom) {
    std::error_code ec;
    kv::Bytes cabecera(0x200, 0);
    std::streamsize leidos = 0;
    // Not a FIFO or a device: reading one could hold the menu forever.
    if (fs::is_regular_file(rom, ec)) {
        std::ifstream f(rom, std::ios::binary);
        f.read(reinterpret_cast<char*>(cabecera.data()), static_cast<std::streamsize>(cabecera.size()));
        leidos = f.gcount();
    }
    if (leidos < static_cast<std::streamsize>(kv::kSumaCabecera + 2)) return {Problema::falta_rom, rom, {}};
    const std::string codigo = kv::codigo_juego(cabecera);
    if (codigo != kCodigoKelvaro) return {Problema::rom_otro_juego, rom, codigo};
    if (kv::u16(cabecera, kv::kSumaCabecera) != kv::suma_cabecera(cabecera))
        return {Problema::rom_cabecera_mal, rom, codigo};
    return {};
}

}  // namespace

Problema comprobar_sesion(const Rutas& r) {
    std::error_code ec;
    if (!fs::exists(r.runner, ec)) return {Problema::falta_runner, r.runner, {}};
    if (!kv::plataforma::ejecutable(r.runner)) return {Problema::runner_no_ejecutable, r.runner, {}};
    if (Problema p = comprobar_rom(r.rom); p.tipo != Problema::ninguno) return p;
    if (!fs::is_directory(r.bios, ec)) return {Problema::falta_bios, r.bios, {}};
    return {};
}

}  // namespace lanz
