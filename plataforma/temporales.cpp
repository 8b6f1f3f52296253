#include <chrono>

#include "plataforma.hpp"

namespace kv::plataforma {

namespace {

bool alfanumerico(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool es_temporal_de(std::string_view nombre, std::string_view de) {
    constexpr std::string_view marca = ".tmp-";
    constexpr std::size_t kAzar = 6;
    if (de.empty() || nombre.size() != de.size() + marca.size() + kAzar) return false;
    if (!nombre.starts_with(de) || nombre.substr(de.size(), marca.size()) != marca) return false;
    for (char c : nombre.substr(de.size() + marca.size()))
        if (!alfanumerico(c)) return false;
    return true;
}

void limpiar_temporales(const std::filesystem::path& carpeta, const std::vector<std::string>& archivos) {
    const auto entradas = listar(carpeta);
    if (!entradas) return;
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

}  // namespace kv::plataforma
