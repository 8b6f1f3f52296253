// The game's NFTR fonts: one reader, and the two forms that hold the bytes
// (`lanz::Fuente` owns them, `ent::Fuente` borrows the caller's buffer).
#pragma once

#include <map>
#include <utility>

#include "bytes.hpp"

namespace kv {

// The most bytes a font file is taken with. The game's fonts are a few
// dozen KiB; a larger "font" in an image is damage, not worth holding.
inline constexpr std::size_t kMaxBytesNftr = std::size_t{4} << 20;

// What a font's blocks say; the glyph bitmaps and width entries stay in the
// file's bytes and are read from there while drawing.
struct Nftr {
    int ancho_celda = 0;  // 0: no usable font
    int alto_celda = 0;
    int bytes_glifo = 0;
    int bits_pixel = 1;
    int inicio_glifos = 0;  // file offset of glyph 0's bitmap
    int primer_ancho = 0;   // glyphs primer_ancho..ultimo_ancho have width entries
    int ultimo_ancho = -1;
    int inicio_anchos = 0;  // file offset of glyph primer_ancho's width entry
    std::map<int, int> mapa;  // character code → glyph number
};

// Parses `datos` into `f`: the cell width and the map start afresh, the other
// fields keep their values until a block sets them.
void leer_nftr(Vista datos, Nftr& f);

// Glyph number of character code `c`, or -1 when it has none.
int glifo_nftr(const Nftr& f, int c);
// Pixels the pen moves after `c` (4 for a code without a glyph).
int avance_nftr(const Nftr& f, Vista datos, int c);
// Signed left offset of `c`'s glyph (0 without a width entry).
int izquierda_nftr(const Nftr& f, Vista datos, int c);
// Value of one glyph pixel: 0 transparent, else a colour class. Pixels whose
// byte lies outside the file read as 0.
int pixel_nftr(const Nftr& f, Vista datos, int glifo, int fila, int columna);

// The metrics of both forms, over whatever bytes the form `D` holds.
template <class D>
struct FuenteNftr : Nftr {
    bool utilizable() const { return ancho_celda > 0; }
    int glifo(int c) const { return glifo_nftr(*this, c); }
    int avance(int c) const { return avance_nftr(*this, bytes(), c); }
    int izquierda(int c) const { return izquierda_nftr(*this, bytes(), c); }
    int pixel(int g, int fila, int columna) const { return pixel_nftr(*this, bytes(), g, fila, columna); }

private:
    Vista bytes() const { return static_cast<const D&>(*this).datos(); }
};

}  // namespace kv

namespace lanz {

// The launcher's font: it keeps the file's bytes for as long as it lives.
struct Fuente : kv::FuenteNftr<Fuente> {
    kv::Bytes contenido;

    // Takes the bytes over (pass them with std::move) and parses them.
    void cargar(kv::Bytes bytes) {
        contenido = std::move(bytes);
        kv::leer_nftr(contenido, *this);
    }
    kv::Vista datos() const { return contenido; }
};

}  // namespace lanz

namespace ent {

// The overlay's font: the buffer stays the caller's, who keeps it alive (and
// unchanged) for as long as the font is used.
struct Fuente : kv::FuenteNftr<Fuente> {
    const kv::Bytes* contenido = nullptr;

    void cargar(const kv::Bytes& bytes) {
        contenido = &bytes;
        kv::leer_nftr(bytes, *this);
    }
    kv::Vista datos() const { return contenido ? kv::Vista(*contenido) : kv::Vista(); }
};

}  // namespace ent
