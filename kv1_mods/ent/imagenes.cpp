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
#include "imagenes.hpp"

#include <algorithm>
#include <string_view>

#include "datos.hpp"
#include "estado.hpp"
#include "lz10.hpp"
#include "overlay.hpp"
#include "pantalla.hpp"
#include "texto.hpp"

namespace ent {

namespace {

constexpr std::size_t kCabeceraPac = 28;
constexpr std::size_t kTablaPk = 48;

// The colour index (0 to 15) at a row and column of a tile drawn with the
// flips of its screen entry.
int indice_tesela(kv::Vista tesela, int fila, int columna, std::uint16_t entrada) {
    if (entrada & 0x400) columna = 7 - columna;
    if (entrada & 0x800) fila = 7 - fila;
    const std::uint8_t b = kv::u8(tesela, static_cast<std::size_t>(fila * 4 + columna / 2));
    return (columna & 1) ? b >> 4 : b & 0x0F;
}

// The 32 bytes of tile `numero`, or an empty view when they are not all there.
kv::Vista tesela(kv::Vista teselas, unsigned numero) {
    const std::uint64_t pos = 32ull * numero;
    return kv::cabe(teselas.size(), pos, 32) ? teselas.subspan(pos, 32) : kv::Vista{};
}

void dibujar_tesela(const Pieza& p, std::uint16_t entrada, int x, int y) {
    const kv::Vista t = tesela(p.teselas, entrada & 0x3FF);
    if (t.empty()) return;
    const int fila_paleta = entrada >> 12;
    for (int f = 0; f < 8; ++f)
        for (int c = 0; c < 8; ++c) {
            const int i = indice_tesela(t, f, c, entrada);
            if (i == 0) continue;
            const std::uint32_t color = p.paleta[16 * fila_paleta + i];
            if (color) punto(x + c, y + f, color);
        }
}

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
    const kv::Vista t = b.subspan(teselas, kv::u32(b, 24));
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

// The piece when it holds the w × h map entries of that frame, else null.
const Pieza* cuadro_de(const std::string& nombre, int cuadro, int w, int h) {
    const Pieza* p = pieza(nombre);
    if (!p || cuadro < 0 || w < 0 || h < 0) return nullptr;
    const std::uint64_t necesarias = static_cast<std::uint64_t>(w) * h * (static_cast<std::uint64_t>(cuadro) + 1);
    return p->mapa.size() >= necesarias ? p : nullptr;
}

void dibujar_64(const std::uint32_t* img, int x, int y, int x0, int y0, int x1, int y1) {
    for (int f = 0; f < 64; ++f)
        for (int c = 0; c < 64; ++c) {
            const std::uint32_t color = img[64 * f + c];
            const int px = x + c, py = y + f;
            if (color && px >= x0 && px <= x1 && py >= y0 && py <= y1) punto(px, py, color);
        }
}

const std::uint32_t* cara_de(unsigned cara) {
    const std::uint32_t clave = 100 * cara;
    const std::uint32_t* img = imagen_pk(kv1::g_fac_h, kv1::g_fac_b, clave, clave);
    return img ? img : imagen_pk(kv1::g_fac_h, kv1::g_fac_b, clave + 1, clave + 1);
}

}  // namespace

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
    const kv::Bytes pic = lz10(buscar_pk(indice, datos, clave, indice.size() / 12));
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
        const kv::Bytes pic = lz10(datos.subspan(pos, largo));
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

void cargar_piezas() {
    if (g_overlay.piezas_cargadas) return;
    g_overlay.piezas_cargadas = true;
    g_overlay.piezas = leer_archivo_menu(lz10(kv1::g_smstat));
}

const Pieza* pieza(const std::string& nombre) {
    cargar_piezas();
    if (!g_overlay.piezas.count("Z05") && !kv1::g_z05.empty()) {
        Pieza z05;
        pac_a_pieza(kv1::g_z05, z05, false);
        g_overlay.piezas["Z05"] = std::move(z05);
    }
    const auto it = g_overlay.piezas.find(nombre);
    return it != g_overlay.piezas.end() && it->second.valida ? &it->second : nullptr;
}

bool sprite(const std::string& nombre, int cuadro, int w, int h, int x, int y) {
    const Pieza* p = cuadro_de(nombre, cuadro, w, h);
    if (!p) return false;
    const std::size_t primera = static_cast<std::size_t>(w) * h * cuadro;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) dibujar_tesela(*p, p->mapa[primera + i * w + j], x + 8 * j, y + 8 * i);
    return true;
}

int sprite_ultima_col(const std::string& nombre, int cuadro, int w, int h) {
    const Pieza* p = cuadro_de(nombre, cuadro, w, h);
    if (!p || h <= 0) return -1;
    const std::size_t primera = static_cast<std::size_t>(w) * h * cuadro;
    int ultima = -1;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const std::uint16_t entrada = p->mapa[primera + i * w + j];
            const kv::Vista t = tesela(p->teselas, entrada & 0x3FF);
            if (t.empty()) continue;
            for (int f = 0; f < 8; ++f)
                for (int c = 0; c < 8; ++c)
                    if (indice_tesela(t, f, c, entrada)) ultima = std::max(ultima, 8 * j + c);
        }
    return ultima;
}

bool numero(const std::string& nombre, const std::string& s, int x, int y) {
    if (!pieza(nombre)) return false;
    x -= 8 * static_cast<int>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch == '/' ? 10 : -1;
        if (d >= 0) sprite(nombre, d, 1, 2, x + 8 * static_cast<int>(i), y);
    }
    return true;
}

const std::uint32_t* imagen_pk(kv::Vista indice, kv::Vista datos, std::uint32_t clave, std::uint32_t clave_cache) {
    auto& caras = g_overlay.caras;
    auto it = caras.find(clave_cache);
    if (it == caras.end()) it = caras.emplace(clave_cache, leer_imagen_pk(indice, datos, clave)).first;
    return it->second.valida ? it->second.pixeles.data() : nullptr;
}

void retrato_de(unsigned cara, unsigned familia, unsigned serie, unsigned variante, int x, int y, int x0, int y0,
                int x1, int y1) {
    const std::uint32_t base = (familia & 0xE0) == 0x20 ? 1020000 : 1010000;
    const std::uint32_t clave = base + 100 * serie + variante;
    const std::uint32_t* cuerpo = imagen_pk(kv1::g_fab_h, kv1::g_fab_b, clave, clave | 0x80000000u);
    if (!cuerpo) cuerpo = imagen_pk(kv1::g_fab_h, kv1::g_fab_b, base, base | 0x80000000u);
    if (cuerpo) dibujar_64(cuerpo, x, y, x0, y0, x1, y1);
    if (const std::uint32_t* c = cara_de(cara)) dibujar_64(c, x, y, x0, y0, x1, y1);
}

void icono_de(unsigned cara, int x, int y, int filas) {
    const std::uint32_t* img = cara_de(cara);
    if (!img) return;
    // Two source rows per output row after the first two: 31 rows at most.
    filas = std::min(filas, 31);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < 32; ++c) {
            unsigned rojo = 0, verde = 0, azul = 0, cuantos = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint32_t p = img[64 * (2 * r + 2 + dy) + 2 * c + dx];
                    if (!p) continue;
                    rojo += p >> 16 & 0xFF;
                    verde += p >> 8 & 0xFF;
                    azul += p & 0xFF;
                    ++cuantos;
                }
            if (cuantos >= 2)
                punto(x - 3 + c, y - 2 + r, 0xFF000000u | (rojo / cuantos) << 16 | (verde / cuantos) << 8 | azul / cuantos);
        }
}

bool icono_lista_de(unsigned cara, int x, int y) {
    auto it = g_overlay.iconos.find(cara);
    if (it == g_overlay.iconos.end()) {
        if (kv1::g_ih_h.size() < kTablaPk) return false;
        it = g_overlay.iconos.emplace(cara, leer_icono_lista(kv1::g_ih_h, kv1::g_ih_b, cara)).first;
    }
    const std::vector<std::uint32_t>& icono = it->second;
    if (icono.empty()) return false;
    for (int f = 0; f < 32; ++f)
        for (int c = 0; c < 32; ++c)
            if (const std::uint32_t color = icono[32 * f + c]) punto(x + c, y + f, color);
    return true;
}

bool nombre_tecnica_img(int tecnica, int x, int y, int ancho) {
    const auto clave = static_cast<std::uint32_t>(tecnica);
    auto it = g_overlay.banners.find(clave);
    if (it == g_overlay.banners.end()) {
        if (kv1::g_mbd_h.size() < kTablaPk) return false;
        it = g_overlay.banners.emplace(clave, leer_banner(kv1::g_mbd_h, kv1::g_mbd_b, clave)).first;
    }
    const Pieza& p = it->second;
    if (!p.valida || p.mapa.size() < 28) return false;
    if (ancho < 1) return true;
    for (int fila = 0; fila < 2; ++fila)
        for (int j = 0; j < 14 && (j == 0 || 8 * j < ancho); ++j) dibujar_tesela(p, p.mapa[14 * fila + j], x + 8 * j, y + 8 * fila);
    return true;
}

void retrato(int slot, int x, int y, int x0, int y0, int x1, int y1) {
    const unsigned b = base(slot);
    retrato_de(r16(b + 0x44), r8(b + 0x55), r8(b + 0x54), r8(b + 0x4E), x, y, x0, y0, x1, y1);
}

void icono(int slot, int x, int y, int filas) { icono_de(r16(base(slot) + 0x44), x, y, filas); }

bool icono_lista(int slot, int x, int y) { return icono_lista_de(r16(base(slot) + 0x44), x, y); }

void boton(int x, int y, int w, std::string_view etiqueta, std::string_view s) {
    // The badge's mask: a circle 10 pixels across.
    static constexpr const char* kCirc[10] = {"...####...", ".########.", "##########", "##########",
                                              "##########", "##########", "##########", "##########",
                                              ".########.", "...####..."};
    constexpr std::uint32_t kSombra = 0xFF141846;
    rect(x, y + 1, x + w - 1, y + 10, 0xFF2A2A30);
    rect(x + 1, y, x + w - 2, y, 0xFF7C7C88);
    rect(x + 1, y + 11, x + w - 2, y + 11, 0xFF101014);
    for (int f = 0; f < 10; ++f)
        for (int c = 0; c < 10; ++c)
            if (kCirc[f][c] == '#') punto(x + 2 + c, y + 1 + f, f < 5 ? 0xFFF89838 : 0xFFE06810);
    texto(x + 4, y + 1, etiqueta, 0xFFFFFFFF, 0xFFFFE8C8, false, kSombra, false);
    texto(x + 14, y + 1, s, 0xFFE8E8F0, 0xFFB0B0C0, false, kSombra, false);
}

void flecha(int x, int y, bool izquierda, std::uint32_t color) {
    for (int k = 0; k < 4; ++k) {
        const int columna = izquierda ? x + k : x + 3 - k;
        for (int f = 3 - k; f <= 3 + k; ++f) punto(columna, y + f, color);
    }
}

}  // namespace ent
