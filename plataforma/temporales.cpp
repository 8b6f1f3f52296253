#include <chrono>
#include <system_error>

#include "plataforma.hpp"

namespace kv::plataforma {

namespace {

bool alfanumerico(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "<file>.tmp-XXXXXX", as mkstemp completes the template of escribir_atomico.
bool es_temporal(std::string_view nombre) {
    constexpr std::string_view marca = ".tmp-";
    constexpr std::size_t kAzar = 6;
    if (nombre.size() <= marca.size() + kAzar) return false;
    const std::size_t inicio = nombre.size() - marca.size() - kAzar;
    if (nombre.substr(inicio, marca.size()) != marca) return false;
    for (char c : nombre.substr(inicio + marca.size()))
        if (!alfanumerico(c)) return false;
    return true;
}

}  // namespace

void limpiar_temporales(const std::filesystem::path& carpeta) {
    namespace fs = std::filesystem;
    const auto limite = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec_archivo;
        if (!it->is_regular_file(ec_archivo) || it->is_symlink(ec_archivo)) continue;
        std::string nombre;
        try {
            nombre = it->path().filename().string();
        } catch (const std::exception&) {
            continue;  // not a name we ever write
        }
        if (!es_temporal(nombre)) continue;
        const auto cuando = it->last_write_time(ec_archivo);
        if (!ec_archivo && cuando < limite) fs::remove(it->path(), ec_archivo);
    }
}

}  // namespace kv::plataforma
