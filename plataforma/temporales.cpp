#include <chrono>
#include <system_error>

#include "plataforma.hpp"

namespace kv::plataforma {

namespace {

bool alfanumerico(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr std::size_t kAzar = 6;

bool azar(std::string_view letras) {
    if (letras.size() != kAzar) return false;
    for (char c : letras)
        if (!alfanumerico(c)) return false;
    return true;
}

// "<file>.tmp-XXXXXX", as mkstemp completes the template of escribir_atomico.
bool es_temporal(std::string_view nombre) {
    constexpr std::string_view marca = ".tmp-";
    if (nombre.size() <= marca.size() + kAzar) return false;
    const std::size_t inicio = nombre.size() - marca.size() - kAzar;
    return nombre.substr(inicio, marca.size()) == marca && azar(nombre.substr(inicio + marca.size()));
}

bool es_instalacion(std::string_view nombre) {
    return nombre.starts_with(kPrefijoInstalando) && azar(nombre.substr(kPrefijoInstalando.size()));
}

}  // namespace

void limpiar_temporales(const std::filesystem::path& carpeta) {
    namespace fs = std::filesystem;
    const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec_archivo;
        std::string nombre;
        try {
            nombre = it->path().filename().string();
        } catch (const std::exception&) {
            continue;  // not a name we ever write
        }
        if (it->is_symlink(ec_archivo)) continue;
        if (it->is_directory(ec_archivo)) {
            // remove_all never follows a link inside: only the folder's own entries go.
            if (es_instalacion(nombre)) fs::remove_all(it->path(), ec_archivo);
            continue;
        }
        if (!it->is_regular_file(ec_archivo)) continue;
        if (!es_temporal(nombre)) continue;
        const auto cuando = it->last_write_time(ec_archivo);
        if (!ec_archivo && cuando < limite) fs::remove(it->path(), ec_archivo);
    }
}

}  // namespace kv::plataforma
