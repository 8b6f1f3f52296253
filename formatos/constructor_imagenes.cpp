#include "constructor_imagenes.hpp"

#include <algorithm>
#include <array>

namespace kv::constructor {

std::uint16_t color15(std::uint8_t rojo, std::uint8_t verde, std::uint8_t azul) {
    return static_cast<std::uint16_t>((rojo >> 3) | (verde >> 3) << 5 | (azul >> 3) << 10);
}

Teselado teselar(const std::vector<Indexada>& cuadros, const std::vector<int>& filas) {
    Teselado t;
    // Tiles already made, by their 32 bytes as words.
    std::map<std::array<std::uint32_t, 8>, std::uint16_t> hechas;
    for (std::size_t k = 0; k < cuadros.size(); ++k) {
        const Indexada& c = cuadros[k];
        const int fila = k < filas.size() ? filas[k] : 0;
        for (int ty = 0; ty < c.alto / 8; ++ty)
            for (int tx = 0; tx < c.ancho / 8; ++tx) {
                Bytes tesela(32);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; x += 2) {
                        const auto& i = c.indices;
                        const std::size_t p = static_cast<std::size_t>(ty * 8 + y) * c.ancho + tx * 8 + x;
                        tesela[y * 4 + x / 2] = static_cast<std::uint8_t>((i[p] & 15) | (i[p + 1] & 15) << 4);
                    }
                std::array<std::uint32_t, 8> clave{};
                for (int w = 0; w < 8; ++w) clave[w] = u32(tesela, 4 * w);
                auto it = hechas.find(clave);
                if (it == hechas.end()) {
                    it = hechas.emplace(clave, static_cast<std::uint16_t>(t.teselas.size() / 32)).first;
                    t.teselas.insert(t.teselas.end(), tesela.begin(), tesela.end());
                }
                t.mapa.push_back(static_cast<std::uint16_t>(it->second | fila << 12));
            }
    }
    return t;
}

namespace {

// The header of the three-section blocks (PAC blocks, portraits): count 3 and
// the sections laid out one after the other from `inicio`.
Bytes tres_secciones(std::size_t inicio, const Bytes& paleta, const Bytes& mapa, const Bytes& teselas) {
    Bytes b;
    anadir_u32(b, 3);
    std::size_t pos = inicio;
    for (const Bytes* s : {&paleta, &mapa, &teselas}) {
        anadir_u32(b, static_cast<std::uint32_t>(pos));
        anadir_u32(b, static_cast<std::uint32_t>(s->size()));
        pos += s->size();
    }
    b.resize(inicio, 0);
    for (const Bytes* s : {&paleta, &mapa, &teselas}) b.insert(b.end(), s->begin(), s->end());
    return b;
}

Bytes palabras(const std::vector<std::uint16_t>& v) {
    Bytes b;
    for (std::uint16_t x : v) anadir_u16(b, x);
    return b;
}

Bytes paleta16(const std::vector<std::uint16_t>& paleta) {
    std::vector<std::uint16_t> p = paleta;
    p.resize(16, 0);
    return palabras(p);
}

}  // namespace

Bytes construir_pac(const std::vector<std::uint16_t>& paleta, const Teselado& t) {
    return tres_secciones(28, palabras(paleta), palabras(t.mapa), t.teselas);
}

Bytes construir_archivo_menu(const std::vector<std::pair<std::string, Bytes>>& bloques) {
    constexpr std::size_t kDatos = 0x220;
    // Names go after the entry table, blocks in the data area in 32-byte units.
    Bytes nombres, datos;
    std::vector<std::uint32_t> pos_nombre, pos_bloque;
    const std::size_t tabla_fin = 0x20 + 16 * bloques.size();
    for (const auto& [nombre, bloque] : bloques) {
        pos_nombre.push_back(static_cast<std::uint32_t>(tabla_fin + nombres.size()));
        nombres.insert(nombres.end(), nombre.begin(), nombre.end());
        nombres.push_back(0);
        pos_bloque.push_back(static_cast<std::uint32_t>(datos.size() / 32));
        datos.insert(datos.end(), bloque.begin(), bloque.end());
        datos.resize((datos.size() + 31) / 32 * 32, 0);
    }
    Bytes a(0x20, 0);
    std::copy_n("SFP", 3, a.begin());
    for (std::size_t i = 0; i < bloques.size(); ++i) {
        anadir_u32(a, pos_nombre[i]);
        anadir_u32(a, static_cast<std::uint32_t>(bloques[i].second.size()));
        anadir_u32(a, pos_bloque[i]);
        anadir_u32(a, 0);
    }
    a.insert(a.end(), nombres.begin(), nombres.end());
    // A long table or long names push the data area out: entries then point
    // into the area at its real place.
    const std::size_t inicio = std::max<std::size_t>(kDatos, (a.size() + 31) / 32 * 32);
    a.resize(inicio, 0);
    if (inicio != kDatos)
        for (std::size_t i = 0; i < bloques.size(); ++i)
            poner_u32(a, 0x28 + 16 * i, static_cast<std::uint32_t>(pos_bloque[i] + (inicio - kDatos) / 32));
    a.insert(a.end(), datos.begin(), datos.end());
    return a;
}

Bytes construir_retrato(const std::vector<std::uint16_t>& paleta, const Indexada& imagen) {
    const Teselado t = teselar({imagen});
    return tres_secciones(40, paleta16(paleta), palabras(t.mapa), t.teselas);
}

Bytes construir_icono(const std::vector<std::uint16_t>& paleta, const Indexada& imagen) {
    Bytes b(16, 0);
    poner_u32(b, 4, 16);
    poner_u32(b, 12, 16 + 512);
    for (int i = 0; i < 32 * 32; i += 2)
        b.push_back(static_cast<std::uint8_t>((imagen.indices[i] & 15) | (imagen.indices[i + 1] & 15) << 4));
    const Bytes p = paleta16(paleta);
    b.insert(b.end(), p.begin(), p.end());
    return b;
}

PaqueteNds construir_paquete_iconos(const std::vector<std::pair<std::uint32_t, Bytes>>& piezas, std::uint32_t paso) {
    PaqueteNds p;
    p.cabecera.assign(48, 0);
    std::copy_n("PackNum", 7, p.cabecera.begin());
    poner_u16(p.cabecera, 22, static_cast<std::uint16_t>(piezas.size()));
    poner_u32(p.cabecera, 28, paso);
    for (std::size_t n = 0; n < piezas.size(); ++n) {
        const Bytes& datos = piezas[n].second;
        const std::size_t largo = std::min<std::size_t>(datos.size(), paso);
        anadir_u32(p.cabecera, piezas[n].first);
        anadir_u32(p.cabecera, static_cast<std::uint32_t>(largo));
        p.cuerpo.resize(n * paso, 0);
        p.cuerpo.insert(p.cuerpo.end(), datos.begin(), datos.begin() + static_cast<std::ptrdiff_t>(largo));
    }
    poner_u32(p.cabecera, 16, static_cast<std::uint32_t>(p.cabecera.size()));
    return p;
}

}  // namespace kv::constructor
