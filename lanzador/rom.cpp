#include "rom.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace lanz {

namespace {

constexpr std::size_t kCabecera = 512;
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

    const std::uint64_t fin_fnt = std::uint64_t{kv::u32(cabeza, 0x40)} + kv::u32(cabeza, 0x44);
    const std::uint64_t fin_fat = std::uint64_t{kv::u32(cabeza, 0x48)} + kv::u32(cabeza, 0x4C);
    const std::uint64_t fin_tablas = std::max(fin_fnt, fin_fat);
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
    const std::uint32_t fnt = kv::u32(c, 0x40);
    const std::uint32_t fat = kv::u32(c, 0x48);

    std::uint32_t dir = 0xF000;
    std::size_t pos = ruta_rom.empty() ? 0 : 1;  // skip the leading "/"
    std::uint32_t id_archivo = 0;
    for (bool hallado = false; !hallado;) {
        const std::size_t barra = ruta_rom.find('/', pos);
        const bool ultimo = barra == std::string_view::npos;
        const std::string_view componente = ruta_rom.substr(pos, ultimo ? std::string_view::npos : barra - pos);

        const std::uint64_t entrada = std::uint64_t{fnt} + (dir & 0xFFF) * 8u;
        std::uint64_t p = static_cast<std::uint32_t>(fnt + kv::u32(c, entrada));  // 32-bit sum, as the format's users do
        std::uint32_t id = kv::u16(c, entrada + 4);
        bool bajar = false;
        for (;;) {
            if (p >= c.size()) return false;
            const std::uint8_t tipo = c[p++];
            if (tipo == 0) return false;
            const std::size_t largo = tipo & 0x7F;
            if (!kv::cabe(c.size(), p, largo)) return false;
            const std::string_view nombre(reinterpret_cast<const char*>(c.data() + p), largo);
            p += largo;
            if (tipo & 0x80) {
                const std::uint16_t sub = kv::u16(c, p);
                p += 2;
                if (!ultimo && nombre == componente) {
                    dir = sub;
                    bajar = true;
                    break;
                }
            } else {
                if (ultimo && nombre == componente) {
                    id_archivo = id;
                    hallado = true;
                    break;
                }
                ++id;
            }
        }
        if (bajar) pos = barra + 1;
    }

    const std::uint64_t fila = std::uint64_t{fat} + std::uint64_t{id_archivo} * 8;
    const std::uint32_t inicio = kv::u32(c, fila);
    const std::uint32_t fin = kv::u32(c, fila + 4);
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
