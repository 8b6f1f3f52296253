// Listing folders whose entries come from players and mod authors.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plataforma.hpp"

namespace kv {

// The names of the folders inside `carpeta` (a link to a folder counts), in
// the order the listing gives them, as UTF-8. A missing or unreadable folder
// gives none; a name UTF-8 cannot hold exactly (on Windows, a stray half of a
// UTF-16 pair) is skipped: joined back to the folder it would name nothing.
inline std::vector<std::string> subcarpetas(const std::filesystem::path& carpeta) {
    std::vector<std::string> nombres;
    for (const plataforma::Entrada& e : plataforma::listar_tipos(carpeta).value_or(std::vector<plataforma::Entrada>{})) {
        if (e.estado.tipo != plataforma::Tipo::carpeta) continue;
        std::string texto = plataforma::texto_utf8(e.nombre);
        if (plataforma::ruta_utf8(texto) == e.nombre) nombres.push_back(std::move(texto));
    }
    return nombres;
}

}  // namespace kv
