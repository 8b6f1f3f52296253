// Splitting text files into lines: every text format of the project is read
// line by line at line feeds; each reader then trims lines its own way.
#pragma once

#include <string_view>

namespace kv {

// Calls `hacer` with each line of `texto` (without its line feed), in order.
template <class F>
void por_lineas_crudas(std::string_view texto, F&& hacer) {
    while (!texto.empty()) {
        const std::size_t salto = texto.find('\n');
        hacer(texto.substr(0, salto));
        texto = salto == std::string_view::npos ? std::string_view{} : texto.substr(salto + 1);
    }
}

// `linea` without the trailing characters found in `quitar`.
constexpr std::string_view sin_finales(std::string_view linea, std::string_view quitar) {
    while (!linea.empty() && quitar.find(linea.back()) != std::string_view::npos) linea.remove_suffix(1);
    return linea;
}

}  // namespace kv
