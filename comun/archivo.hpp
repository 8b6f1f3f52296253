// Whole-file reading shared by the launcher, the library and the tools.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bytes.hpp"

namespace kv {

// The whole file, or nothing when it cannot be opened or read.
inline std::optional<Bytes> leer_archivo(const std::filesystem::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) return std::nullopt;
    Bytes datos;
    char trozo[65536];
    while (f.read(trozo, sizeof trozo) || f.gcount() > 0) {
        datos.insert(datos.end(), reinterpret_cast<std::uint8_t*>(trozo),
                     reinterpret_cast<std::uint8_t*>(trozo) + f.gcount());
    }
    if (f.bad()) return std::nullopt;
    return datos;
}

inline std::optional<std::string> leer_texto(const std::filesystem::path& ruta) {
    auto datos = leer_archivo(ruta);
    if (!datos) return std::nullopt;
    return std::string(datos->begin(), datos->end());
}

}  // namespace kv
