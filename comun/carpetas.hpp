// Listing folders whose entries come from players and mod authors.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "plataforma.hpp"

namespace kv {

// The names of the folders inside `carpeta` (a link to a folder counts), in
// the order the listing gives them, as UTF-8. A missing or unreadable folder
// gives none; a name UTF-8 cannot hold exactly (on Windows, a stray half of a
// UTF-16 pair) is skipped: joined back to the folder it would name nothing.
inline std::vector<std::string> subcarpetas(const std::filesystem::path& carpeta) {
    std::vector<std::string> nombres;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec_tipo;
        if (!std::filesystem::is_directory(it->path(), ec_tipo)) continue;
        const std::filesystem::path nombre = it->path().filename();
        std::string texto = plataforma::texto_utf8(nombre);
        if (plataforma::ruta_utf8(texto) == nombre) nombres.push_back(std::move(texto));
    }
    return nombres;
}

}  // namespace kv
