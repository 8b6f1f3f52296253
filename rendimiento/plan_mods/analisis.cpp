// The launcher's load-order view of a large set: 200 active mods of 50 files
// each (whole files, language files, pieces, and a parches.txt of ten
// lines), many of them aimed at the same targets, read from disk and
// analysed. It runs when the mod list is reloaded or reordered, so it should
// stay well under a tenth of a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analisis.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kMods = 200, kArchivosPorMod = 50;

struct Escenario {
    fs::path carpeta = fs::temp_directory_path() / "kv_rendimiento_plan_mods";
    std::vector<std::string> activos;

    Escenario() {
        fs::remove_all(carpeta);
        for (int m = 0; m < kMods; ++m) {
            const std::string nombre = "mod_" + std::to_string(m);
            activos.push_back(nombre);
            const fs::path raiz = carpeta / nombre;
            std::ofstream(raiz.string() + ".txt");  // not a folder: never listed
            for (int k = 0; k < kArchivosPorMod; ++k) {
                // Neighbouring mods share a good part of their targets.
                const int objetivo = (m * 13 + k * 7) % 600;
                std::string rel;
                switch (k % 5) {
                case 0: rel = "pk/eve/" + std::to_string(objetivo + 1) + ".bin"; break;
                case 1: rel = "idioma/en/data_qx/logic/en/t" + std::to_string(objetivo) + ".STR"; break;
                case 2: rel = "idioma/es/data_qx/logic/en/t" + std::to_string(objetivo) + ".STR"; break;
                default: rel = "data_qx/d" + std::to_string(objetivo % 10) + "/f" + std::to_string(objetivo) + ".bin";
                }
                fs::create_directories((raiz / rel).parent_path());
                std::ofstream(raiz / rel, std::ios::binary) << nombre << rel;
            }
            std::ofstream parches(raiz / "parches.txt");
            for (int l = 0; l < 10; ++l)
                parches << "/data_qx/logic/en/item.dat " << std::hex << (m * 3 + l * 16) % 512 << " 01 02 03 04\n";
            std::ofstream(raiz / "mod.txt") << "nombre=" << nombre << "\n";
        }
    }
    ~Escenario() { fs::remove_all(carpeta); }
};

Escenario& escenario() {
    static Escenario e;
    return e;
}

void PlanificarYAnalizar(benchmark::State& estado) {
    const Escenario& e = escenario();
    for (auto _ : estado) {
        const kv::plan::Plan plan = kv::plan::planificar(e.carpeta, e.activos, "en");
        const kv::plan::Analisis a = kv::plan::analizar(plan);
        benchmark::DoNotOptimize(a.objetivos.data());
    }
}

// The analysis alone, over a plan already read.
void SoloAnalizar(benchmark::State& estado) {
    const Escenario& e = escenario();
    const kv::plan::Plan plan = kv::plan::planificar(e.carpeta, e.activos, "en");
    for (auto _ : estado) {
        const kv::plan::Analisis a = kv::plan::analizar(plan);
        benchmark::DoNotOptimize(a.objetivos.data());
    }
}

BENCHMARK(PlanificarYAnalizar)->Unit(benchmark::kMillisecond);
BENCHMARK(SoloAnalizar)->Unit(benchmark::kMillisecond);

}  // namespace
