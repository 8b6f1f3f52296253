// The game's pictures, decoded from their bytes; drawing them is the
// overlay's (kv1_mods/ent/imagenes.cpp).
//
// PAC block (picture blocks of the menu archive, "msup_z05.pac_", banners):
//
// | Offset | Size | Field                                              |
// |--------|------|----------------------------------------------------|
// | 0      | 4    | section count, at least 3                          |
// | 4, 8   | 4, 4 | palette: offset, length (16-bit colours)           |
// | 12, 16 | 4, 4 | screen map: offset, length (16-bit entries)        |
// | 20, 24 | 4, 4 | tile data: offset, length (32 bytes per 8×8 tile)  |
//
// Offsets count from the block start; every section lies inside the block.
//
// Menu archive "SMStat.SPF_", once unpacked:
//
// | Offset | Size   | Field                                            |
// |--------|--------|--------------------------------------------------|
// | 0      | 3      | "SFP"                                            |
// | 0x20   | 16 × n | entries: name offset, block length, block        |
// |        |        | position in 32-byte units from 0x220, unused     |
// | 0x220  | rest   | blocks                                           |
//
// Names are zero-terminated; the piece is named by the text before the
// first "."; the first name without ".PAC" ends the table.
//
// Portrait package (faces, bodies): a pkh index of 12-byte entries from 48
// (key, offset, length), each an LZ10-packed picture:
//
// | Offset | Size  | Field                                               |
// |--------|-------|-----------------------------------------------------|
// | 0      | 4     | section count, at least 3                           |
// | 4      | 4     | offset of the 16-colour palette                     |
// | 12, 16 | 4, 4  | screen map: offset, length (up to 8 × 8 entries)    |
// | 20, 24 | 4, 4  | tile data: offset, length                           |
//
// List icon package: a pkh index with 8-byte entries from 48 (key, length),
// the count at 22 and a fixed stride at 28: entry n's bytes start at
// n × stride in the body. Each is an LZ10-packed picture whose u32 at 4 is
// the offset of 512 bytes of 32 × 32 linear 4-bit pixels (low nibble left)
// and whose u32 at 12 is the offset of its 16-colour palette.
//
// Banner package: a pkh index of 12-byte entries from 48 (technique, offset,
// length), the count at 22; each entry an unpacked PAC block of 14 × 2 tiles.
#include "graficos.hpp"

#include <algorithm>
#include <string_view>

#include "lz10.hpp"

namespace kv {

namespace {

constexpr std::size_t kCabeceraPac = 28;

bool seccion_dentro(kv::Vista bloque, std::size_t campo) {
    return kv::cabe(bloque.size(), kv::u32(bloque, campo), kv::u32(bloque, campo + 4));
}

bool pac_valido(kv::Vista b) {
    return b.size() >= kCabeceraPac && kv::u32(b, 0) >= 3 && seccion_dentro(b, 4) && seccion_dentro(b, 12) &&
           seccion_dentro(b, 20);
}

Pieza pieza_de_pac(kv::Vista b) {
    Pieza p;
    const std::uint32_t pal = kv::u32(b, 4), mapa = kv::u32(b, 12), teselas = kv::u32(b, 20);
    const std::size_t colores = std::min<std::size_t>(kv::u32(b, 8) / 2, 256);
    for (std::size_t i = 0; i < colores; ++i) p.paleta[i] = color_juego(kv::u16(b, pal + 2 * i));
    const std::size_t entradas = kv::u32(b, 16) / 2;
    p.mapa.reserve(entradas);
    for (std::size_t i = 0; i < entradas; ++i) p.mapa.push_back(kv::u16(b, mapa + 2 * i));
    const kv::Vista t = b.subspan(teselas, std::min<std::size_t>(kv::u32(b, 24), kMaxBytesTeselas));
    p.teselas.assign(t.begin(), t.end());
    p.valida = true;
    return p;
}

// The block of a 12-byte pkh entry keyed `clave` (the first one), searched
// over `entradas` entries; empty when there is none or it is not inside `datos`.
kv::Vista buscar_pk(kv::Vista indice, kv::Vista datos, std::uint32_t clave, std::size_t entradas) {
    for (std::size_t n = 0; n < entradas && kv::cabe(indice.size(), kTablaPk + 12 * n, 12); ++n) {
        const std::size_t e = kTablaPk + 12 * n;
        if (kv::u32(indice, e) != clave) continue;
        const std::uint32_t offset = kv::u32(indice, e + 4), largo = kv::u32(indice, e + 8);
        return kv::cabe(datos.size(), offset, largo) ? datos.subspan(offset, largo) : kv::Vista{};
    }
    return {};
}

}  // namespace

int indice_tesela(kv::Vista tesela, int fila, int columna, std::uint16_t entrada) {
    if (entrada & 0x400) columna = 7 - columna;
    if (entrada & 0x800) fila = 7 - fila;
    const std::uint8_t b = kv::u8(tesela, static_cast<std::size_t>(fila * 4 + columna / 2));
    return (columna & 1) ? b >> 4 : b & 0x0F;
}

kv::Vista tesela(kv::Vista teselas, unsigned numero) {
    const std::uint64_t pos = 32ull * numero;
    return kv::cabe(teselas.size(), pos, 32) ? teselas.subspan(pos, 32) : kv::Vista{};
}

std::uint32_t color_juego(std::uint16_t c) {
    const auto canal = [](unsigned v) { return (v & 31) * 255 / 31; };
    return 0xFF000000u | canal(c) << 16 | canal(c >> 5) << 8 | canal(c >> 10);
}

bool pac_a_pieza(kv::Vista datos, Pieza& p, bool crudo) {
    kv::Bytes unpacked;
    if (!crudo) {
        unpacked = lz10(datos);
        datos = unpacked;
    }
    if (!pac_valido(datos)) return false;
    p = pieza_de_pac(datos);
    return true;
}

std::map<std::string, Pieza> leer_archivo_menu(kv::Vista a) {
    constexpr std::size_t kTabla = 0x20, kDatos = 0x220;
    std::map<std::string, Pieza> piezas;
    if (a.size() < kDatos || a[0] != 'S' || a[1] != 'F' || a[2] != 'P') return piezas;
    for (std::size_t e = kTabla; e + 16 <= a.size(); e += 16) {
        const std::uint32_t nombre_pos = kv::u32(a, e);
        if (nombre_pos == 0 || nombre_pos >= a.size()) break;
        const auto* inicio = reinterpret_cast<const char*>(a.data() + nombre_pos);
        const std::string_view resto(inicio, a.size() - nombre_pos);
        const std::string_view nombre = resto.substr(0, resto.find('\0'));
        if (nombre.find(".PAC") == std::string_view::npos) break;
        const std::uint64_t pos = kDatos + 32ull * kv::u32(a, e + 8), largo = kv::u32(a, e + 4);
        if (!kv::cabe(a.size(), pos, largo)) continue;
        const kv::Vista bloque = a.subspan(pos, largo);
        if (!pac_valido(bloque)) continue;
        piezas[std::string(nombre.substr(0, nombre.find('.')))] = pieza_de_pac(bloque);
    }
    return piezas;
}

Imagen64 leer_imagen_pk(kv::Vista indice, kv::Vista datos, std::uint32_t clave) {
    Imagen64 img;
    // The header's count is not trusted: every entry that fits is searched.
    const kv::Bytes pic = lz10(buscar_pk(indice, datos, clave, indice.size() / 12), kMaxBytesRetrato);
    const kv::Vista v = pic;
    if (v.size() < 40 || kv::u32(v, 0) < 3 || !seccion_dentro(v, 12) || !seccion_dentro(v, 20)) return img;
    const std::uint32_t pal = kv::u32(v, 4);
    if (!kv::cabe(v.size(), pal, 32)) return img;
    std::array<std::uint32_t, 16> paleta{};
    for (int i = 0; i < 16; ++i) paleta[i] = color_juego(kv::u16(v, pal + 2 * i));
    const kv::Vista teselas = v.subspan(kv::u32(v, 20), kv::u32(v, 24));
    const std::uint32_t mapa = kv::u32(v, 12);
    const std::size_t entradas = std::min<std::size_t>(kv::u32(v, 16) / 2, 64);
    for (std::size_t n = 0; n < entradas; ++n) {
        const std::uint16_t entrada = kv::u16(v, mapa + 2 * n);
        const kv::Vista t = tesela(teselas, entrada & 0x3FF);
        if (t.empty()) continue;
        const int x = 8 * static_cast<int>(n % 8), y = 8 * static_cast<int>(n / 8);
        for (int f = 0; f < 8; ++f)
            for (int c = 0; c < 8; ++c) {
                const int i = indice_tesela(t, f, c, entrada);
                if (i) img.pixeles[64 * (y + f) + x + c] = paleta[i];
            }
    }
    img.valida = true;
    return img;
}

std::vector<std::uint32_t> leer_icono_lista(kv::Vista indice, kv::Vista datos, std::uint32_t cara) {
    std::vector<std::uint32_t> icono;
    const std::size_t cuantas = kv::u16(indice, 0x16);
    const std::uint64_t paso = kv::u32(indice, 0x1C);
    for (std::size_t n = 0; n < cuantas && kv::cabe(indice.size(), kTablaPk + 8 * n, 8); ++n) {
        if (kv::u32(indice, kTablaPk + 8 * n) != cara) continue;
        const std::uint64_t pos = n * paso, largo = kv::u32(indice, kTablaPk + 8 * n + 4);
        if (!kv::cabe(datos.size(), pos, largo)) return icono;
        const kv::Bytes pic = lz10(datos.subspan(pos, largo), kMaxBytesIcono);
        const kv::Vista v = pic;
        const std::uint32_t pix = kv::u32(v, 4), pal = kv::u32(v, 12);
        if (!kv::cabe(v.size(), pix, 512) || !kv::cabe(v.size(), pal, 32)) return icono;
        icono.resize(32 * 32);
        for (std::size_t i = 0; i < icono.size(); ++i) {
            const std::uint8_t b = v[pix + i / 2];
            const int k = (i & 1) ? b >> 4 : b & 0x0F;
            icono[i] = k ? color_juego(kv::u16(v, pal + 2 * k)) : 0;
        }
        return icono;
    }
    return icono;
}

Pieza leer_banner(kv::Vista indice, kv::Vista datos, std::uint32_t tecnica) {
    Pieza p;
    const kv::Vista bloque = buscar_pk(indice, datos, tecnica, kv::u16(indice, 22));
    if (!bloque.empty()) pac_a_pieza(bloque, p, true);
    return p;
}

}  // namespace kv
