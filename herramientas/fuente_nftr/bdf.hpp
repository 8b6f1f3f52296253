// Reading BDF bitmap fonts (the text format X11 fonts are distributed in).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace herramienta {

struct GlifoBdf {
    int avance = 0;                    // DWIDTH x
    int ancho = 0, alto = 0, x = 0, y = 0;  // BBX: size and offset from the origin
    std::vector<std::vector<bool>> filas;   // alto rows of ancho pixels, top first
};

struct Bdf {
    int ancho = 0, alto = 0, x = 0, y = 0;  // FONTBOUNDINGBOX
    std::map<long, GlifoBdf> glifos;        // by ENCODING (Unicode for ISO10646 and ISO8859-1 fonts)
};

// Parses a BDF font; returns false with `error` set when it is not one.
bool leer_bdf(const std::string& texto, Bdf& fuente, std::string& error);

}  // namespace herramienta
