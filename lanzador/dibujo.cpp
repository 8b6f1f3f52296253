// Drawing the menu frame.
#include <algorithm>

#include "lanzador.hpp"

namespace lanz {

namespace {

void fila(std::vector<std::uint32_t>& pixeles, int y, std::uint32_t color) {
    std::fill_n(pixeles.begin() + static_cast<std::ptrdiff_t>(y) * kAncho, kAncho, color);
}

}  // namespace

int Lanzador::ancho_texto(const std::string& s) const {
    if (!fuente.utilizable()) return 6 * static_cast<int>(s.size());
    int ancho = 0;
    for (unsigned char c : s) ancho += fuente.avance(c);
    return ancho;
}

void Lanzador::texto(int x, int y, const std::string& s, std::uint32_t arriba, std::uint32_t abajo, int escala,
                     std::uint32_t borde) {
    if (!fuente.utilizable()) return;
    int pluma = x;
    for (unsigned char c : s) {
        const int g = fuente.glifo(c);
        if (g < 0) {
            pluma += 4 * escala;
            continue;
        }
        const int izquierda = fuente.izquierda(c);
        for (int r = 0; r < fuente.alto_celda; ++r) {
            for (int k = 0; k < fuente.ancho_celda; ++k) {
                const int v = fuente.pixel(g, r, k);
                if (v == 0) continue;
                const std::uint32_t color = v == 2 ? borde : r < fuente.alto_celda / 2 ? arriba : abajo;
                const int x0 = pluma + (izquierda + k) * escala, y0 = y + r * escala;
                for (int py = std::max(y0, 0); py < std::min(y0 + escala, kAlto); ++py)
                    for (int px = std::max(x0, 0); px < std::min(x0 + escala, kAncho); ++px)
                        pixeles[static_cast<std::size_t>(py) * kAncho + px] = color;
            }
        }
        pluma += fuente.avance(c) * escala;
    }
}

void Lanzador::dibujar() {
    // Background: a vertical gradient with diagonal stripes.
    for (int y = 0; y < kAlto; ++y) {
        const int v = 255 * y;
        const std::uint32_t suma = static_cast<std::uint32_t>((v / 2700) * 65536 + (v / 1575) * 256 + v / 1125);
        for (int x = 0; x < kAncho; ++x)
            pixeles[static_cast<std::size_t>(y) * kAncho + x] = ((x + y) / 6 % 2 ? 0xFF10204Eu : 0xFF132353u) + suma;
    }
    // Header band and the title.
    for (int y : {14, 15, 52, 53}) fila(pixeles, y, 0xFFF89838u);
    for (int y = 16; y <= 51; ++y) fila(pixeles, y, 0xFF0C1A40u);
    const std::string titulo = "KELVARO";
    texto((kAncho - 2 * ancho_texto(titulo)) / 2, 20, titulo, 0xFFFFF070u, 0xFFF0A020u, 2, 0xFF5A2408u);

    // Until the menu's pages are drawn: a sample of the font, in game codes.
    const std::string muestra[] = {
        "\xA5Jugar? \xDF" "Adelante! Opciones, Mods, Salir",
        "\xD1\xD9\xA6\xAB\xA2\xA9 \xB2\xBA\xBE\xC4\xCA\xC2\xCC 0123456789 ()[]+-=/:;.,'\"",
    };
    for (int i = 0; i < 2; ++i)
        texto((kAncho - ancho_texto(muestra[i])) / 2, 90 + 20 * i, muestra[i], 0xFFF8F8F8u, 0xFFD0D0E0u, 1, 0xFF101830u);
}

}  // namespace lanz
