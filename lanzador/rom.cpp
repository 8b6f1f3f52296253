#include "rom.hpp"

#include <fstream>
#include <system_error>

namespace lanz {

namespace {

using kv::nds::kCabecera;
constexpr std::uint64_t kMaxTablas = 0x4000000;  // 64 MiB

std::size_t leer_en(std::ifstream& f, std::uint8_t* destino, std::size_t n) {
    f.read(reinterpret_cast<char*>(destino), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(f.gcount());
}

}  // namespace

bool Rom::abrir(const std::filesystem::path& imagen) {
    ruta = imagen;
    cabeza.clear();
    // A FIFO or a device would hold the launcher before its window appears.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(imagen, ec)) return false;
    std::ifstream f(imagen, std::ios::binary);
    if (!f) return false;
    cabeza.resize(kCabecera);
    if (leer_en(f, cabeza.data(), kCabecera) < kCabecera) return false;

    const std::uint64_t fin_tablas = kv::nds::fin_tablas(cabeza);
    if (fin_tablas > kMaxTablas) return false;

    // A file shorter than its tables claim leaves the rest as zero bytes.
    cabeza.assign(static_cast<std::size_t>(fin_tablas), 0);
    f.clear();
    f.seekg(0);
    leer_en(f, cabeza.data(), cabeza.size());
    return true;
}

bool Rom::archivo(std::string_view ruta_rom, kv::Bytes& out, std::uint64_t limite) const {
    if (cabeza.size() < kCabecera) return false;
    const kv::Vista c(cabeza);
    const kv::nds::Tablas t = kv::nds::tablas(c);
    const auto id = kv::nds::buscar(c, t, ruta_rom);
    const auto par = id ? kv::nds::par(c, t, *id) : std::nullopt;
    if (!par) return false;
    const std::uint32_t inicio = par->inicio, fin = par->fin;
    if (fin < inicio || fin - inicio > limite) return false;

    if (fin > c.size()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(ruta, ec)) return false;
        std::ifstream f(ruta, std::ios::binary);
        if (!f) return false;
        // A FAT entry can claim up to 4 GiB; the image's own length says
        // whether those bytes exist before anything is allocated for them.
        f.seekg(0, std::ios::end);
        const std::streamoff largo = f.tellg();
        if (largo < 0 || static_cast<std::uint64_t>(largo) < fin) return false;
        out.resize(fin - inicio);
        f.seekg(inicio);
        if (!f) return false;
        return leer_en(f, out.data(), out.size()) == out.size();
    }
    out.assign(c.begin() + inicio, c.begin() + fin);
    return true;
}

kv::plan::Juego Rom::juego() const {
    if (cabeza.size() < kCabecera) return {};
    std::error_code ec;
    const std::uint64_t tamano = std::filesystem::file_size(ruta, ec);
    return kv::plan::conocer_juego(cabeza, ec ? 0 : tamano, [this](const std::string& r, std::uint64_t limite) {
        kv::Bytes b;
        return archivo(r, b, limite) ? std::optional<kv::Bytes>(std::move(b)) : std::nullopt;
    });
}

}  // namespace lanz
