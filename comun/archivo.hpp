// Whole-file reading shared by the launcher, the library and the tools.
//
// Every read names its cap: a file larger than what it can sensibly be is
// treated as unreadable instead of being taken into memory (a link to
// /dev/zero never ends). Only regular files are read (a link to one counts):
// opening a FIFO or a device would wait for a writer that may never come.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bytes.hpp"
#include "plataforma.hpp"

namespace kv {

// Settings files, mod texts, lists: nothing of the kind comes near this.
inline constexpr std::uintmax_t kLimiteTexto = std::uintmax_t{4} << 20;
// A cartridge image, or a file aimed at one: the image's tables cannot
// address a byte past 4 GiB.
inline constexpr std::uintmax_t kLimiteImagen = 0xFFFFFFFFu;

enum class Lectura {
    leido,
    ausente,           // no such file (or its folder cannot be read)
    no_es_archivo,     // a folder, FIFO, device or socket
    demasiado_grande,  // more bytes than the cap
    fallida,           // it could not be opened or read to its end
};

// The whole file into `destino` (left untouched unless the result is `leido`).
inline Lectura leer_archivo_en(const std::filesystem::path& ruta, std::uintmax_t limite, Bytes& destino) {
    // The platform's own calls: a path of any length reads on Windows too.
    const plataforma::Estado estado = plataforma::estado(ruta);
    if (estado.tipo == plataforma::Tipo::ninguno) return Lectura::ausente;
    if (estado.tipo != plataforma::Tipo::archivo) return Lectura::no_es_archivo;
    const std::uintmax_t tamano = estado.tamano;
    if (tamano > limite) return Lectura::demasiado_grande;

    std::ifstream f(plataforma::larga(ruta), std::ios::binary);
    if (!f) return Lectura::fallida;
    Bytes datos;
    datos.reserve(static_cast<std::size_t>(tamano));
    char trozo[65536];
    while (f.read(trozo, sizeof trozo) || f.gcount() > 0) {
        // A file that grows while it is read is held to the same cap.
        if (static_cast<std::uintmax_t>(f.gcount()) > limite - datos.size()) return Lectura::demasiado_grande;
        datos.insert(datos.end(), reinterpret_cast<std::uint8_t*>(trozo),
                     reinterpret_cast<std::uint8_t*>(trozo) + f.gcount());
    }
    if (f.bad()) return Lectura::fallida;
    destino = std::move(datos);
    return Lectura::leido;
}

// The whole file, or nothing when it cannot be read within `limite` bytes.
inline std::optional<Bytes> leer_archivo(const std::filesystem::path& ruta, std::uintmax_t limite) {
    Bytes datos;
    if (leer_archivo_en(ruta, limite, datos) != Lectura::leido) return std::nullopt;
    return datos;
}

inline std::optional<std::string> leer_texto(const std::filesystem::path& ruta, std::uintmax_t limite = kLimiteTexto) {
    auto datos = leer_archivo(ruta, limite);
    if (!datos) return std::nullopt;
    return std::string(datos->begin(), datos->end());
}

}  // namespace kv
