// The walk of the file name table over damage: 4096 directories that share
// one sub-table of 1 MiB. Read once per directory it would take minutes; the
// composition reads no more of the table than it holds, so the whole boot
// composition of one small mod stays within a frame or two.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "constructor_nds.hpp"
#include "kv1_mods.h"
#include "runner_prueba.hpp"

namespace {

namespace fs = std::filesystem;

struct Escenario {
    fs::path carpeta = fs::temp_directory_path() / "kv_rendimiento_tabla_nombres";
    kv::constructor::ImagenNds juego =
        kv::constructor::construir_nds_subtabla_compartida(4096, 1 << 20, {"/item.dat", kv::Bytes(64, 'i')});

    Escenario() {
        fs::remove_all(carpeta);
        fs::create_directories(carpeta / "a");
        std::ofstream(carpeta / "mods.cfg") << "a\n";
        std::ofstream(carpeta / "a" / "item.dat") << "nuevo";
        ::setenv("KV1_MODS_DIR", carpeta.c_str(), 1);
    }
    ~Escenario() { fs::remove_all(carpeta); }
};

void SubtablaCompartida(benchmark::State& estado) {
    static const Escenario escenario;
    prueba::ImagenPrestada prestada(escenario.juego.bytes);
    const HostRom host = prestada.host([](const char*) {});
    for (auto _ : estado) {
        estado.PauseTiming();
        prestada.poner(escenario.juego.bytes);
        estado.ResumeTiming();
        kv1_mods_componer_v1(&host);
    }
}
BENCHMARK(SubtablaCompartida)->Unit(benchmark::kMillisecond);

}  // namespace
