#include "constructor_nftr.hpp"

#include <algorithm>
#include <string>

namespace kv::constructor {

namespace {

void alinear(Bytes& b) {
    while (b.size() % 4) b.push_back(0);
}

// Byte by byte: GCC 12 at -O2 takes a range insert of the literal for an
// overflow (-Wstringop-overflow).
void etiqueta(Bytes& b, const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

// Starts a block; returns its offset. Its size is filled in by `cerrar`.
std::size_t abrir(Bytes& b, const char (&t)[5]) {
    alinear(b);
    const std::size_t inicio = b.size();
    etiqueta(b, t);
    anadir_u32(b, 0);
    return inicio;
}

void cerrar(Bytes& b, std::size_t bloque) {
    alinear(b);
    poner_u32(b, bloque + 4, static_cast<std::uint32_t>(b.size() - bloque));
}

void exigir(bool condicion, const std::string& que) {
    if (!condicion) throw std::invalid_argument("NFTR: " + que);
}

}  // namespace

MapaNftr mapa_pares(std::vector<std::pair<std::uint16_t, std::uint16_t>> pares) {
    MapaNftr m;
    m.tipo = 2;
    m.primero = 0;
    m.ultimo = 0xFFFF;
    m.pares = std::move(pares);
    return m;
}

MapaNftr mapa_directo(std::uint16_t primero, std::uint16_t ultimo, std::uint16_t base) {
    MapaNftr m;
    m.tipo = 0;
    m.primero = primero;
    m.ultimo = ultimo;
    m.base = base;
    return m;
}

MapaNftr mapa_tabla(std::uint16_t primero, std::vector<std::uint16_t> glifos) {
    MapaNftr m;
    m.tipo = 1;
    m.primero = primero;
    m.ultimo = static_cast<std::uint16_t>(primero + glifos.size() - 1);
    m.glifos = std::move(glifos);
    return m;
}

Bytes construir_nftr(const DescNftr& d) {
    exigir(d.ancho_celda > 0 && d.ancho_celda <= 255 && d.alto_celda > 0 && d.alto_celda <= 255, "cell size must be 1 to 255");
    exigir(d.bits_pixel >= 1 && d.bits_pixel <= 8, "bits per pixel must be 1 to 8");
    const int pixeles = d.ancho_celda * d.alto_celda;
    const int bytes_glifo = (pixeles * d.bits_pixel + 7) / 8;
    exigir(bytes_glifo <= 0xFFFF, "glyph bitmap too large");
    exigir(d.glifos.size() <= 0xFFFF, "more than 65535 glyphs");
    const int anchos = d.anchos < 0 ? static_cast<int>(d.glifos.size()) - d.primer_ancho : d.anchos;
    exigir(d.primer_ancho >= 0 && anchos >= 0 && d.primer_ancho + anchos <= static_cast<int>(d.glifos.size()),
           "width range outside the glyphs");

    Bytes b;
    etiqueta(b, "RTFN");
    anadir_u16(b, 0xFEFF);
    anadir_u16(b, 0x0102);
    anadir_u32(b, 0);  // file size, below
    anadir_u16(b, 16);
    anadir_u16(b, 0);  // block count, below

    // Font information: line height, default glyph and widths, encoding, and
    // the offsets (+8, as the format has them) of the other blocks.
    const std::size_t finf = abrir(b, "FNIF");
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(d.alto_celda));
    anadir_u16(b, 0);
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(d.ancho_celda));
    b.push_back(static_cast<std::uint8_t>(d.ancho_celda));
    b.push_back(1);  // encoding: not one the game's readers look at
    const std::size_t finf_enlaces = b.size();
    anadir_u32(b, 0);
    anadir_u32(b, 0);
    anadir_u32(b, 0);
    cerrar(b, finf);
    std::uint16_t bloques = 1;

    const std::size_t cglp = abrir(b, "PLGC");
    b.push_back(static_cast<std::uint8_t>(d.ancho_celda));
    b.push_back(static_cast<std::uint8_t>(d.alto_celda));
    anadir_u16(b, static_cast<std::uint16_t>(bytes_glifo));
    b.push_back(static_cast<std::uint8_t>(d.alto_celda));  // underline
    b.push_back(static_cast<std::uint8_t>(d.ancho_celda));  // maximum width
    b.push_back(static_cast<std::uint8_t>(d.bits_pixel));
    b.push_back(0);  // rotation
    const int mascara = (1 << d.bits_pixel) - 1;
    for (const GlifoNftr& g : d.glifos) {
        exigir(g.pixeles.size() == static_cast<std::size_t>(pixeles), "a glyph must have cell width × height pixels");
        Bytes mapa_bits(static_cast<std::size_t>(bytes_glifo), 0);
        for (int p = 0; p < pixeles; ++p) {
            exigir(g.pixeles[p] <= mascara, "pixel value does not fit the bit depth");
            for (int k = 0; k < d.bits_pixel; ++k) {  // most significant bit first
                const int bit = p * d.bits_pixel + k;
                if (g.pixeles[p] >> (d.bits_pixel - 1 - k) & 1) mapa_bits[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            }
        }
        b.insert(b.end(), mapa_bits.begin(), mapa_bits.end());
    }
    cerrar(b, cglp);
    poner_u32(b, finf_enlaces, static_cast<std::uint32_t>(cglp + 8));
    ++bloques;

    std::size_t anterior = 0;  // where the previous width or map block links to the next
    if (anchos > 0) {
        const std::size_t cwdh = abrir(b, "HDWC");
        anadir_u16(b, static_cast<std::uint16_t>(d.primer_ancho));
        anadir_u16(b, static_cast<std::uint16_t>(d.primer_ancho + anchos - 1));
        anadir_u32(b, 0);
        for (int i = 0; i < anchos; ++i) {
            const GlifoNftr& g = d.glifos[static_cast<std::size_t>(d.primer_ancho + i)];
            b.push_back(static_cast<std::uint8_t>(g.izquierda));
            b.push_back(g.ancho);
            b.push_back(g.avance);
        }
        cerrar(b, cwdh);
        poner_u32(b, finf_enlaces + 4, static_cast<std::uint32_t>(cwdh + 8));
        ++bloques;
    }

    for (const MapaNftr& m : d.mapas) {
        const std::size_t cmap = abrir(b, "PAMC");
        anadir_u16(b, m.primero);
        anadir_u16(b, m.ultimo);
        anadir_u16(b, m.tipo);
        anadir_u16(b, 0);
        anadir_u32(b, 0);
        if (m.tipo == 0) {
            anadir_u16(b, m.base);
        } else if (m.tipo == 1) {
            for (std::uint16_t g : m.glifos) anadir_u16(b, g);
        } else {
            exigir(m.pares.size() <= 0xFFFF, "more than 65535 pairs in a map");
            anadir_u16(b, static_cast<std::uint16_t>(m.pares.size()));
            for (const auto& [codigo, glifo] : m.pares) {
                anadir_u16(b, codigo);
                anadir_u16(b, glifo);
            }
        }
        cerrar(b, cmap);
        if (anterior) poner_u32(b, anterior, static_cast<std::uint32_t>(cmap + 8));
        else poner_u32(b, finf_enlaces + 8, static_cast<std::uint32_t>(cmap + 8));
        anterior = cmap + 16;
        ++bloques;
    }

    poner_u32(b, 8, static_cast<std::uint32_t>(b.size()));
    poner_u16(b, 14, bloques);
    return b;
}

}  // namespace kv::constructor
