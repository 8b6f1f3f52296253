// One line of a mod's trucos.txt as the cheat reader takes it: shared by the
// library's reader of the codes and by the mod check, so the check flags
// exactly the lines the reader passes over.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv::plan {

struct LineaTruco {
    enum class Tipo {
        Fin,         // empty: ends the current code
        Titulo,      // "[...]": ends the current code and names the next
        Comentario,  // "#...": the current code goes on
        Codigo,      // two hexadecimal numbers: words A and B
        Otra,        // anything else: skipped, the current code goes on
    };
    Tipo tipo = Tipo::Fin;
    std::uint32_t a = 0, b = 0;
    std::string_view titulo;  // Titulo: the text between the brackets
};

// `linea` with its trailing blanks, tabs and carriage returns already cut.
// A code line is read as scanf's "%x %x": leading white space, a sign and
// "0x" accepted, digits past 32 bits keeping the low ones, the rest of the
// line ignored.
LineaTruco leer_linea_truco(std::string_view linea);

}  // namespace kv::plan
