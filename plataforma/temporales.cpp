/*
 * Clears a folder of what interrupted saves and installations leave behind: it lists the entries,
 * skips links and removes those named with a known prefix plus exactly six ASCII letters or
 * digits. escribir_atomico gives its temporaries that ending, so the two must change together.
 */
#include <chrono>

#include "plataforma.hpp"

namespace kv::plataforma {

namespace {

bool alfanumerico(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The six letters or digits that make a temporary's name unique.
bool azar(std::string_view letras) {
    if (letras.size() != 6) return false;
    for (char c : letras)
        if (!alfanumerico(c)) return false;
    return true;
}

}  // namespace

bool es_temporal_de(std::string_view nombre, std::string_view de) {
    constexpr std::string_view marca = ".tmp-";
    // For "a.cfg", "a.cfg.tmp-x7Kq2Z" passes and leaves "x7Kq2Z" to azar. Matching the marker
    // first keeps the next substr from starting past the end, which would throw.
    if (de.empty() || !nombre.starts_with(de) || nombre.substr(de.size()).substr(0, marca.size()) != marca) return false;
    return azar(nombre.substr(de.size() + marca.size()));
}

void limpiar_temporales(const std::filesystem::path& carpeta, const std::vector<std::string>& archivos) {
    const auto entradas = listar(carpeta);
    if (!entradas) return;
    // A file changed within the last minute may belong to a save still running, so it stays.
    const std::int64_t limite =
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            (std::chrono::system_clock::now() - std::chrono::minutes(1)).time_since_epoch())
            .count();
    for (const Entrada& e : *entradas) {
        if (e.enlace || e.estado.tipo != Tipo::archivo) continue;
        const std::string nombre = texto_utf8(e.nombre);
        bool nuestro = false;
        for (const std::string& a : archivos) nuestro = nuestro || es_temporal_de(nombre, a);
        if (!nuestro) continue;
        if (e.estado.cambio < limite) borrar(carpeta / e.nombre);
    }
}

// No age limit applies here: call it only while no installation is using such a folder.
void limpiar_instalaciones(const std::filesystem::path& carpeta) {
    const auto entradas = listar(carpeta);
    if (!entradas) return;
    for (const Entrada& e : *entradas) {
        if (e.enlace || e.estado.tipo != Tipo::carpeta) continue;
        const std::string nombre = texto_utf8(e.nombre);
        if (!nombre.starts_with(kPrefijoInstalando) || !azar(std::string_view(nombre).substr(kPrefijoInstalando.size())))
            continue;
        // remove_all never follows a link inside: only the folder's own entries go.
        std::error_code ec;
        // Through ec, a folder that cannot be removed does not stop the loop.
        std::filesystem::remove_all(larga(carpeta / e.nombre), ec);
    }
}

}  // namespace kv::plataforma
