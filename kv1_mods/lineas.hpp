// The line rule the library's text files share (trucos.txt, parches.txt,
// idiomas.cfg): split at line feeds, trailing blanks, tabs and carriage
// returns cut from each line.
#pragma once

#include <string_view>

#include "bytes.hpp"

namespace kv1 {

inline std::string_view como_texto(kv::Vista v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

// Calls `hacer` with each line of `texto`, in order.
template <class F>
void por_lineas(kv::Vista texto, F&& hacer) {
    std::string_view resto = como_texto(texto);
    while (!resto.empty()) {
        const std::size_t salto = resto.find('\n');
        std::string_view linea = resto.substr(0, salto);
        resto = salto == std::string_view::npos ? std::string_view{} : resto.substr(salto + 1);
        while (!linea.empty() && (linea.back() == ' ' || linea.back() == '\t' || linea.back() == '\r'))
            linea.remove_suffix(1);
        hacer(linea);
    }
}

}  // namespace kv1
