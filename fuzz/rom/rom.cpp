// Rom::abrir, Rom::archivo and what the mod check reads of a game
// (Rom::juego: the whole name table, the script packages, the font) over
// arbitrary images. Each input is written to
// a file, so the reads from disk beyond the tables are exercised too; the
// same bytes are also handed over as `cabeza` directly (no header check, no
// 64 MiB cut), and every path the file name table lists is looked up.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "constructor_nds.hpp"
#include "nds.hpp"
#include "rom.hpp"
#include "semillas.hpp"

namespace {

struct Temporal {
    std::filesystem::path ruta = std::filesystem::temp_directory_path() / ("kv_fuzz_rom_" + std::to_string(::getpid()) + ".nds");
    ~Temporal() {
        std::error_code ec;
        std::filesystem::remove(ruta, ec);
    }
};

void buscar(const lanz::Rom& rom) {
    kv::Bytes out;
    rom.archivo("/data_qx/font/FONT12T.NFTR", out);
    rom.archivo("/data_qx/font", out);
    int n = 0;
    for (const auto& e : kv::nds::listar(rom.cabeza)) {
        if (++n > 64) break;
        rom.archivo(e.ruta, out);
    }
    const kv::plan::Juego juego = rom.juego();
    if (juego.archivos.size() > 0x10000) __builtin_trap();  // the walk's own bound
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace kv::constructor;
    const kv::Bytes fuente(40, 0x55);
    const std::vector<ArchivoNds> archivos = {{"/data_qx/font/FONT12T.NFTR", fuente}, {"/data_qx/a", {1, 2}}, {"/b", {}}};
    fuzz::sembrar(*argc, *argv, {construir_nds(archivos).bytes, construir_nds(archivos, {"KVRQ", true}).bytes});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    static Temporal tmp;
    std::ofstream(tmp.ruta, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(datos), static_cast<std::streamsize>(n));

    lanz::Rom rom;
    rom.abrir(tmp.ruta);
    buscar(rom);

    lanz::Rom directa;
    directa.cabeza.assign(datos, datos + n);
    directa.ruta = tmp.ruta;
    buscar(directa);
    return 0;
}
