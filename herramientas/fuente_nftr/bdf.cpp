#include "bdf.hpp"

#include <sstream>

namespace herramienta {

bool leer_bdf(const std::string& texto, Bdf& f, std::string& error) {
    std::istringstream entrada(texto);
    std::string linea;
    bool empezada = false;
    long codigo = -1;
    GlifoBdf g;
    int filas_por_leer = -1;  // >= 0 inside BITMAP
    int numero = 0;
    while (std::getline(entrada, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::istringstream campos(linea);
        std::string clave;
        campos >> clave;
        auto mal = [&](const char* que) {
            error = "line " + std::to_string(numero) + ": " + que;
            return false;
        };
        if (filas_por_leer > 0) {
            std::vector<bool> fila(static_cast<std::size_t>(g.ancho));
            for (int c = 0; c < g.ancho; ++c) {
                const std::size_t hex = static_cast<std::size_t>(c / 4);
                if (hex >= clave.size()) return mal("bitmap row shorter than the glyph");
                const char h = clave[hex];
                const int nibble = h >= '0' && h <= '9'   ? h - '0'
                                   : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                   : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                          : -1;
                if (nibble < 0) return mal("bitmap row is not hexadecimal");
                fila[static_cast<std::size_t>(c)] = nibble >> (3 - c % 4) & 1;
            }
            g.filas.push_back(std::move(fila));
            --filas_por_leer;
            continue;
        }
        try {
            if (clave == "STARTFONT") {
                empezada = true;
            } else if (clave == "FONTBOUNDINGBOX") {
                if (!(campos >> f.ancho >> f.alto >> f.x >> f.y)) return mal("bad FONTBOUNDINGBOX");
            } else if (clave == "STARTCHAR") {
                g = {};
                codigo = -1;
            } else if (clave == "ENCODING") {
                if (!(campos >> codigo)) return mal("bad ENCODING");
            } else if (clave == "DWIDTH") {
                if (!(campos >> g.avance)) return mal("bad DWIDTH");
            } else if (clave == "BBX") {
                if (!(campos >> g.ancho >> g.alto >> g.x >> g.y) || g.ancho < 0 || g.alto < 0 || g.ancho > 256 || g.alto > 256)
                    return mal("bad BBX");
            } else if (clave == "BITMAP") {
                filas_por_leer = g.alto;
            } else if (clave == "ENDCHAR") {
                if (filas_por_leer > 0) return mal("ENDCHAR before the bitmap's last row");
                filas_por_leer = -1;
                if (codigo >= 0) f.glifos[codigo] = std::move(g);
            }
        } catch (const std::exception&) {
            return mal("unreadable value");
        }
    }
    if (!empezada) {
        error = "no STARTFONT: not a BDF font";
        return false;
    }
    if (f.alto <= 0 || f.ancho <= 0) {
        error = "no FONTBOUNDINGBOX";
        return false;
    }
    return true;
}

}  // namespace herramienta
