// The NFTR reader over arbitrary files, in both of its forms, with every
// metric the drawing code asks for.
#include <cstdint>

#include "constructor_nftr.hpp"
#include "nftr.hpp"
#include "semillas.hpp"

namespace {

template <class F>
void usar(const F& f) {
    int pixeles = 0;
    for (int c = 0; c < 256; ++c) {
        const int g = f.glifo(c);
        (void)f.avance(c);
        (void)f.izquierda(c);
        if (g < 0 || !f.utilizable()) continue;
        // Enough pixels to reach every glyph's corners without making each run slow.
        for (int r = 0; r < f.alto_celda && pixeles < 8192; ++r)
            for (int k = 0; k < f.ancho_celda && pixeles < 8192; ++k, ++pixeles) (void)f.pixel(g, r, k);
        (void)f.pixel(g, f.alto_celda - 1, f.ancho_celda - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    using namespace kv::constructor;
    std::vector<kv::Bytes> semillas;
    for (int bits : {1, 2}) {
        DescNftr d;
        d.ancho_celda = 8;
        d.alto_celda = 12;
        d.bits_pixel = bits;
        d.glifos.resize(3);
        for (auto& g : d.glifos) {
            g.pixeles.assign(96, 1);
            g.avance = 7;
        }
        d.primer_ancho = 1;
        d.mapas = {mapa_directo('A', 'C', 0), mapa_tabla('a', {0, 0xFFFF, 2}), mapa_pares({{0xB2, 1}})};
        semillas.push_back(construir_nftr(d));
    }
    // Map blocks that map the same codes again and again, past the 65536
    // entries all blocks together may give (over few codes, so that a run
    // stays quick).
    DescNftr muchos;
    muchos.glifos = {GlifoNftr{std::vector<std::uint8_t>(96, 1), 0, 8, 8}};
    muchos.mapas.assign(300, mapa_directo(0, 0xFF, 0));
    muchos.mapas.push_back(mapa_pares({{'A', 0}}));
    semillas.push_back(construir_nftr(muchos));
    fuzz::sembrar(*argc, *argv, semillas);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
    // An exact-size copy, so that any read past the end is one the sanitizers see.
    kv::Bytes bytes(datos, datos + n);
    ent::Fuente prestada;
    prestada.cargar(bytes);
    usar(prestada);

    lanz::Fuente propia;
    propia.cargar(std::move(bytes));
    usar(propia);
    return 0;
}
