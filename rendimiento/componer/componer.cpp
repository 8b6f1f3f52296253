// Composition at boot: 20 mods of 50 files each into a 64 MiB image of 1000
// files (four in five of the mods' files fit where the old ones were, the
// rest move to the end of the image), next to simply reading the same mod
// files and copying their bytes into the image. The composition should stay
// within a small factor of the copy: beyond it, only the walk of the file
// name table and one pass over the allocation table.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "constructor_nds.hpp"
#include "estado.hpp"
#include "kv1_mods.h"
#include "plan.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kv::constructor;

constexpr int kMods = 20, kArchivosPorMod = 50, kArchivos = kMods * kArchivosPorMod;
constexpr std::size_t kTamanoJuego = 64 * 1024;  // 1000 files: 64 MiB

std::string ruta_rom(int i) {
    return "/data_qx/dir" + std::to_string(i / 100) + "/archivo_" + std::to_string(i % 100) + ".bin";
}

struct Escenario {
    fs::path carpeta = fs::temp_directory_path() / "kv_rendimiento_componer";
    ImagenNds juego;
    std::vector<std::pair<fs::path, std::uint16_t>> archivos;  // mod file → ROM file id
    std::size_t bytes_de_mods = 0;
    std::size_t bytes_que_se_mueven = 0;  // of the files larger than the game's

    Escenario() {
        std::vector<ArchivoNds> rom;
        for (int i = 0; i < kArchivos; ++i)
            rom.push_back({ruta_rom(i), kv::Bytes(kTamanoJuego, static_cast<std::uint8_t>(i))});
        juego = construir_nds(rom);
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
        std::ofstream cfg(carpeta / "mods.cfg");
        for (int m = 0; m < kMods; ++m) {
            const std::string nombre = "mod_" + std::to_string(m);
            cfg << nombre << "\n";
            for (int k = 0; k < kArchivosPorMod; ++k) {
                const int i = m * kArchivosPorMod + k;
                const std::size_t tamano = k % 5 == 0 ? kTamanoJuego + 4096 : kTamanoJuego / 4;
                const fs::path p = carpeta / nombre / ruta_rom(i).substr(1);
                fs::create_directories(p.parent_path());
                std::ofstream(p, std::ios::binary) << std::string(tamano, 'm');
                archivos.emplace_back(p, juego.id(ruta_rom(i)));
                bytes_de_mods += tamano;
                if (tamano > kTamanoJuego) bytes_que_se_mueven += tamano;
            }
        }
        cfg.close();
        ::setenv("KV1_MODS_DIR", carpeta.c_str(), 1);
        ::setenv("KV1_TEXTOS", "en", 1);
    }
    ~Escenario() { fs::remove_all(carpeta); }
};

Escenario& escenario() {
    static Escenario e;
    return e;
}

// The runner's image: room reserved up front, as a runner that knows the
// size of its cartridge slot would.
kv::Bytes g_imagen;
std::uint8_t* datos(void*) { return g_imagen.data(); }
std::uint64_t tamano(void*) { return g_imagen.size(); }
int redimensionar(void*, std::uint64_t n) {
    g_imagen.resize(n);
    return 1;
}
void sin_log(const char*) {}

void reponer(benchmark::State& estado) {
    estado.PauseTiming();
    g_imagen.reserve(2 * escenario().juego.bytes.size());
    g_imagen = escenario().juego.bytes;
    estado.ResumeTiming();
}

void Componer(benchmark::State& estado) {
    const HostRom host{KV1_HOSTROM_VERSION, nullptr, &datos, &tamano, &redimensionar, &sin_log};
    for (auto _ : estado) {
        reponer(estado);
        kv1_mods_componer_v1(&host);
        benchmark::DoNotOptimize(g_imagen.data());
    }
    estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * escenario().bytes_de_mods));
}

// The floor: every mod file read whole and its bytes copied into the image,
// where the composition puts them: over the game's file where it fits, else
// past the image's files, in room the runner grows the image by once.
void SoloCopiar(benchmark::State& estado) {
    const ImagenNds& juego = escenario().juego;
    for (auto _ : estado) {
        reponer(estado);
        std::size_t cursor = g_imagen.size();
        redimensionar(nullptr, cursor + escenario().bytes_que_se_mueven);
        for (const auto& [archivo, id] : escenario().archivos) {
            kv::Bytes b;
            kv1::leer(archivo, b, kv::kLimiteImagen);
            const std::uint32_t inicio = kv::u32(g_imagen, juego.fat + 8ull * id);
            const std::uint32_t fin = kv::u32(g_imagen, juego.fat + 8ull * id + 4);
            if (b.size() <= fin - inicio) {
                std::memcpy(g_imagen.data() + inicio, b.data(), b.size());
            } else {
                std::memcpy(g_imagen.data() + cursor, b.data(), b.size());
                cursor += b.size();
            }
        }
        benchmark::DoNotOptimize(g_imagen.data());
    }
    estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * escenario().bytes_de_mods));
}

// The composition's own reading of the folders, part of the above: what the
// copy does not do at all.
void SoloPlan(benchmark::State& estado) {
    std::vector<std::string> activos;
    for (int m = 0; m < kMods; ++m) activos.push_back("mod_" + std::to_string(m));
    for (auto _ : estado) benchmark::DoNotOptimize(kv::plan::planificar_abriendo(escenario().carpeta, activos, "en"));
}

BENCHMARK(Componer)->Unit(benchmark::kMillisecond);
BENCHMARK(SoloPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(SoloCopiar)->Unit(benchmark::kMillisecond);

}  // namespace
