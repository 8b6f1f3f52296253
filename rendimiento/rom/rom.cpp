// Rom::archivo over an image of a few thousand files in nested directories:
// a file whose bytes are in memory, one read from disk, and a path that is
// not there (the walk of a whole directory).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "constructor_nds.hpp"
#include "rom.hpp"

namespace {

using namespace kv::constructor;

struct Imagen {
    std::filesystem::path ruta = std::filesystem::temp_directory_path() / "kv_rendimiento_rom.nds";
    lanz::Rom rom;

    // 4 × 16 directories of 50 files: 3200 files.
    explicit Imagen(bool datos_primero) {
        std::vector<ArchivoNds> archivos;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 16; ++b)
                for (int c = 0; c < 50; ++c)
                    archivos.push_back({"/dir" + std::to_string(a) + "/sub" + std::to_string(b) + "/archivo_" + std::to_string(c) + ".bin",
                                        kv::Bytes(256, static_cast<std::uint8_t>(c))});
        const kv::Bytes b = construir_nds(archivos, {"KVRQ", datos_primero}).bytes;
        std::ofstream(ruta, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        rom.abrir(ruta);
    }
    ~Imagen() { std::filesystem::remove(ruta); }
};

void buscar(benchmark::State& estado, bool datos_primero, const char* ruta, bool hallado) {
    Imagen img(datos_primero);
    kv::Bytes out;
    for (auto _ : estado) {
        if (img.rom.archivo(ruta, out) != hallado) estado.SkipWithError("unexpected lookup result");
        benchmark::DoNotOptimize(out.data());
    }
}

void EnMemoria(benchmark::State& e) { buscar(e, true, "/dir3/sub15/archivo_9.bin", true); }
void DesdeDisco(benchmark::State& e) { buscar(e, false, "/dir3/sub15/archivo_9.bin", true); }
void NoEsta(benchmark::State& e) { buscar(e, false, "/dir3/sub15/no_esta.bin", false); }

BENCHMARK(EnMemoria);
BENCHMARK(DesdeDisco);
BENCHMARK(NoEsta);

}  // namespace
