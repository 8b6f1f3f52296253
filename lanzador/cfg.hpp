// The key=value settings format shared by lanzador.ini, the settings files in
// the data folder, mod.txt and controles.cfg.
//
//   - lines end at LF, CR LF or a lone CR, a leading UTF-8 byte-order mark
//     is skipped (kv::por_lineas_crudas); bytes pass through unchanged;
//   - each line is trimmed (`recortar`); empty lines, lines starting with
//     "#", ";" or "[" and lines without "=" are skipped;
//   - key = trimmed text before the first "=", value = trimmed text after it;
//   - keys are case-sensitive and the last occurrence wins.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lineas_texto.hpp"

namespace lanz {

using Cfg = std::map<std::string, std::string>;
using Entradas = std::vector<std::pair<std::string, std::string>>;

// Drops trailing tabs, line feeds, carriage returns and spaces, then leading
// spaces and tabs (leading line breaks stay).
std::string recortar(std::string_view texto);

// Calls `f` with every line of `texto`, trimmed.
template <typename F>
void por_lineas(std::string_view texto, F f) {
    kv::por_lineas_crudas(texto, [&](std::string_view linea) { f(recortar(linea)); });
}

// The parser itself, over the file's bytes.
Cfg leer_cfg_texto(std::string_view texto);

// Never fails: a missing or unreadable file is an empty table.
Cfg leer_cfg(const std::filesystem::path& ruta);

// Writes the optional header line and one "key=value" line per entry, in the
// given order, replacing the file atomically. False when it could not be
// written (the old file, if any, is then left as it was).
bool guardar_cfg(const std::filesystem::path& ruta, const Entradas& entradas,
                 const std::optional<std::string>& cabecera = std::nullopt);

// The leading decimal integer of a value: optional white space, optional
// sign, digits up to the first other character; 0 without digits. Saturates
// instead of overflowing.
int entero_inicial(std::string_view texto);

}  // namespace lanz
