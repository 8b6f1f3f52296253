// The installation's folders and files, read once from lanzador.ini.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cfg.hpp"

namespace lanz {

struct Rutas {
    std::filesystem::path base;
    std::filesystem::path runner;
    std::filesystem::path bios;
    std::filesystem::path datos;
    std::filesystem::path rom;
    std::filesystem::path idiomas;
    std::filesystem::path mods;
    std::string extra;  // extra runner arguments, verbatim
    std::string dlls;   // extra search-path entry, verbatim
};

// The runner's default path, relative to the base folder.
#ifdef _WIN32
inline constexpr std::string_view runner_defecto = "bin/vantor.exe";
#else
inline constexpr std::string_view runner_defecto = "bin/vantor";
#endif

// A drive letter, a colon and a separator ("C:\juego"), or a network share
// ("\\servidor\carpeta"), whatever platform we run on: such values are taken
// as they are. Everything else is joined to the base folder.
bool es_absoluta(std::string_view valor);

std::filesystem::path resolver(const std::filesystem::path& base, std::string_view valor);

// Fills the paths from an already read lanzador.ini table.
Rutas rutas_desde(const std::filesystem::path& base, const Cfg& ini);

// Reads base/lanzador.ini (missing file: every default).
Rutas leer_rutas(const std::filesystem::path& base);

}  // namespace lanz
