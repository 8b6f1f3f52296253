/*
 * Checks how a cheat text is split into codes and which title each code gets. Both tests use the
 * same parser; `leer` keeps only the words, while the second test keeps only the titles. A blank
 * line or a line starting with "[" ends the current code, whereas comments and lines without two
 * hex numbers are skipped without ending it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trucos.hpp"

namespace {

using Codigos = std::vector<std::vector<std::uint32_t>>;

Codigos leer(const std::string& texto) {
    Codigos codigos;
    for (const auto& c : kv1::leer_trucos(kv::Vista(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size())))
        codigos.push_back(c.palabras);
    return codigos;
}

TEST(LeerTrucos, LineasYSeparadores) {
    struct Caso {
        const char* nombre;
        std::string texto;
        Codigos esperados;
    };
    // "Cafe Bad" counts as code because both words are hex, while "Vida" fails at its first
    // letter. Values wrap to 32 bits: -1 becomes 0xFFFFFFFF and 123456789 loses its top digit.
    const Caso casos[] = {
        {"titulo, dos lineas, blanco, dos lineas",
         "[Vida infinita]\n02000000 00000001\n02000004 00000002\n\n1200000a 3\n2200000b 4\n",
         {{0x02000000, 1, 0x02000004, 2}, {0x1200000A, 3, 0x2200000B, 4}}},
        {"titulos seguidos separan", "[a]\n1 2\n[b]\n3 4\n[c]\n", {{1, 2}, {3, 4}}},
        {"comentario no separa", "1 2\n# nota\n3 4\n", {{1, 2, 3, 4}}},
        {"un solo numero se salta y no separa", "1 2\n99\n3 4", {{1, 2, 3, 4}}},
        {"titulo sin corchetes con palabras hex es una linea", "Cafe Bad\n1 2\n", {{0xCAFE, 0xBAD, 1, 2}}},
        {"titulo sin corchetes y sin hex se salta", "1 2\nVida infinita\n3 4\n", {{1, 2, 3, 4}}},
        {"CR, tabuladores y blancos al final; linea solo de blancos separa",
         "1 2\r\n \t\r\n3 4 \t\r\n",
         {{1, 2}, {3, 4}}},
        {"blancos delante, 0x, resto de la linea ignorado", "  0x1f\t0X2e resto 5\n", {{0x1F, 0x2E}}},
        {"corchete tras blancos no es titulo", "1 2\n  [x]\n3 4\n", {{1, 2, 3, 4}}},
        {"signo y mas de ocho cifras como %x", "-1 +10\n123456789 0\n", {{0xFFFFFFFF, 0x10, 0x23456789, 0}}},
        {"numeros pegados a un guion", "1-2\n", {{1, 0xFFFFFFFE}}},
        {"sin lineas de codigo", "[solo titulo]\n\n# nada\n", {}},
        {"vacio", "", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(leer(caso.texto), caso.esperados);
    }
}

// A code's title (for the log) is the "[...]" line before it.
TEST(LeerTrucos, TitulosDeCadaCodigo) {
    // A title serves only the first code after it, so "3 4" has none, but a blank line in between
    // does not lose it. The closing bracket is optional, and a title with no code yields no entry.
    const std::string texto = "[Vida]\n1 2\n\n3 4\n[Dinero]\n\n5 6\n[Sin cierre\n7 8\n[Solo titulo]\n";
    std::vector<std::string> titulos;
    for (const auto& c : kv1::leer_trucos(kv::Vista(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size())))
        titulos.push_back(c.titulo);
    EXPECT_EQ(titulos, (std::vector<std::string>{"Vida", "", "Dinero", "Sin cierre"}));
}

}  // namespace
