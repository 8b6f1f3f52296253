// One whole menu frame (`dibujar`) on the busiest pages: the options page
// (ten rows of text) and a mod's detail page (a long description wrapped and
// drawn every frame). The font is an 8 × 12, 2-bit font like the game's,
// every glyph pixel set, so each character costs the most it can.
#include <benchmark/benchmark.h>

#include "constructor_nftr.hpp"
#include "lanzador.hpp"

namespace {

using namespace kv::constructor;

kv::Bytes fuente_llena() {
    DescNftr d;
    d.ancho_celda = 8;
    d.alto_celda = 12;
    d.bits_pixel = 2;
    GlifoNftr g;
    for (int p = 0; p < 96; ++p) g.pixeles.push_back(static_cast<std::uint8_t>(1 + p % 3));
    g.avance = 7;
    d.glifos = {g};
    MapaNftr todos;
    todos.tipo = 1;
    todos.primero = 0x21;
    todos.ultimo = 0xFF;
    todos.glifos.assign(0xFF - 0x21 + 1, 0);
    d.mapas = {todos};
    return construir_nftr(d);
}

constexpr const char* kDescripcion =
    "Gives every team back the kit it wore when it won its first title. Colours, crests and shirt numbers were "
    "redrawn from photographs of the time, and goalkeepers wear woollen jumpers again. It also brings back the "
    "classic black boots and a hand-stitched leather ball for exhibition matches. Teams that have not won a title "
    "yet keep their current kit.\n\nHow to get it: win the spring cup and talk to the kit man at dusk.";

void dibujar(benchmark::State& estado, int pagina) {
    auto L = std::make_unique<lanz::Lanzador>();
    L->fuente.cargar(fuente_llena());
    L->mods.push_back({"uniformes", "Classic kits", kDescripcion, true});
    L->pagina = pagina;
    L->seleccion = 1;
    L->desplazamiento = 1;
    for (auto _ : estado) {
        L->aviso_frames = 90;  // the footer notice on, as after every change
        L->dibujar();
        benchmark::DoNotOptimize(L->pixeles.data());
    }
}

void BM_Opciones(benchmark::State& estado) { dibujar(estado, 2); }
void BM_DetalleDeMod(benchmark::State& estado) { dibujar(estado, 4); }

BENCHMARK(BM_Opciones)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetalleDeMod)->Unit(benchmark::kMicrosecond);

}  // namespace
