// The load-order view of large sets, read from disk and analysed: N active
// mods of 50 files each (whole files, language files, pieces, and a
// parches.txt of ten lines), many of them aimed at the same targets. It runs
// when the mod list is reloaded, so 200 mods should stay well under a tenth
// of a second, and 800 should cost at most about four times as much: nothing
// in it may grow faster than the number of changes it compares.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analisis.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kArchivosPorMod = 50;

struct Escenario {
    fs::path carpeta;
    std::vector<std::string> activos;

    explicit Escenario(int mods) : carpeta(fs::temp_directory_path() / ("kv_rendimiento_plan_" + std::to_string(mods))) {
        fs::remove_all(carpeta);
        for (int m = 0; m < mods; ++m) {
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

Escenario& escenario(int mods) {
    static std::map<int, std::unique_ptr<Escenario>> hechos;
    auto& e = hechos[mods];
    if (!e) e = std::make_unique<Escenario>(mods);
    return *e;
}

// Folders read and analysed as the launcher does when it starts: every plan
// read afresh into the cache the later keys use.
void PlanificarYAnalizar(benchmark::State& estado) {
    const Escenario& e = escenario(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        kv::plan::Planes planes;
        std::vector<const kv::plan::PlanMod*> plan;
        for (const std::string& m : e.activos) plan.push_back(&planes.de(e.carpeta, m, "en"));
        const kv::plan::Analisis a = kv::plan::analizar(plan);
        benchmark::DoNotOptimize(a.objetivos.data());
    }
}

// The composition's reading (each file's size too), without the analysis.
void PlanificarConTamanos(benchmark::State& estado) {
    const Escenario& e = escenario(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        const kv::plan::Plan plan = kv::plan::planificar(e.carpeta, e.activos, "en");
        benchmark::DoNotOptimize(plan.mods.data());
    }
}

// The analysis alone, over a plan already read.
void SoloAnalizar(benchmark::State& estado) {
    const Escenario& e = escenario(static_cast<int>(estado.range(0)));
    const kv::plan::Plan plan = kv::plan::planificar(e.carpeta, e.activos, "en");
    for (auto _ : estado) {
        const kv::plan::Analisis a = kv::plan::analizar(plan);
        benchmark::DoNotOptimize(a.objetivos.data());
    }
}

BENCHMARK(PlanificarYAnalizar)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(SoloAnalizar)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(PlanificarConTamanos)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
