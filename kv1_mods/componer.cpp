// Composing the active mods into the ROM image the runner lends at boot.
//
// Image fields read (little-endian, offsets from the start of the image):
//   12    4 bytes  game code, "KVRQ"
//   0x40  u32      FNT offset         0x44  u32  FNT size
//   0x48  u32      FAT offset         0x4C  u32  FAT size
// FNT main table: 8 bytes per directory, at FNT + 8 * (id & 0xFFF):
//   +0 u32 sub-table offset (from the FNT)   +4 u16 first file id
// FNT sub-table entries: u8 L (0 ends the directory), a name of L & 0x7F
//   bytes, then when L & 0x80 a u16 sub-directory id; files take
//   consecutive ids from the directory's first one.
// FAT: 8 bytes per file id, u32 start and u32 end (exclusive) in the image.
//
// What each mod folder changes, and in which order, is settled first by the
// plan (plan_mods/plan.hpp), read from the folders alone; the launcher's
// load-order view reads the same plan. This file carries it out on the image.
//
// The tables of the image are outside input like any file: a FAT pair, an
// FNT entry or a name that reaches outside the image (or outside its own
// table) counts as missing, so no byte outside the image is ever read or
// written, whatever the image holds.
#include "componer.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "estado.hpp"
#include "lineas.hpp"
#include "lista_mods.hpp"
#include "nftr.hpp"
#include "paquetes.hpp"
#include "plan.hpp"
#include "plataforma.hpp"
#include "trucos.hpp"

namespace kv1 {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSector = 512;
using kv::plan::kFondoBytes;
constexpr std::uint64_t kMaxFat = 0xFFFFFFFF;  // a FAT pair cannot name a byte past this
constexpr std::size_t kMaxRutas = 0x10000;     // file ids are 16-bit
constexpr int kMaxProfundidad = 32;
// The overlay's copies of game tables and pictures: none of them comes near
// this, and each is held for the whole session.
constexpr std::uint64_t kMaxCopia = std::uint64_t{32} << 20;

constexpr const char* kAvisoPieza = "[mods] aviso: '%s' y '%s' cambian la misma pieza (%s); gana '%s'";

std::uint64_t redondear(std::uint64_t x) { return (x + kSector - 1) / kSector * kSector; }

std::vector<std::uint32_t> pixeles(const kv::Bytes& b) {
    std::vector<std::uint32_t> p(b.size() / 4);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = kv::u32(b, 4 * i);
    return p;
}

// The image as the runner holds it, asked for anew at every use: growing it
// may move it.
std::span<std::uint8_t> imagen() {
    std::uint8_t* datos = H->datos ? H->datos(H->usuario) : nullptr;
    if (!datos || !H->tamano) return {};
    return {datos, static_cast<std::size_t>(H->tamano(H->usuario))};
}

// The language whose files the mods' "idioma/" folders give.
std::string idioma_de_textos() {
    if (auto v = kv::plataforma::leer_entorno("KV1_TEXTOS"); v && !v->empty()) return *v;
    std::string idioma;
    kv::Bytes cfg;
    if (leer("idiomas.cfg", cfg)) {
        por_lineas(cfg, [&](std::string_view linea) {
            if (linea.starts_with("textos=")) idioma = linea.substr(7);
        });
    }
    return idioma.empty() ? "en" : idioma;
}

struct Par {
    std::uint32_t inicio = 0, fin = 0;
};

struct Contadores {
    unsigned aplicados = 0, ignorados = 0;
};

// One call's work. Everything here lives only during the composition.
class Composicion {
public:
    void ejecutar();

private:
    void recorrer(std::uint16_t directorio, const std::string& prefijo, int profundidad);
    void calcular_cursor();
    std::optional<Par> par(std::uint32_t id) const;
    std::optional<std::uint32_t> id_de(const std::string& ruta) const;
    std::optional<kv::Bytes> leer_id(std::optional<std::uint32_t> id) const;
    bool escribir_por_id(std::uint32_t id, kv::Vista nuevos);
    std::uint64_t cabida(std::uint32_t id) const;

    void aplicar_mod(const kv::plan::PlanMod& m);
    void archivo_entero(const std::string& m, const kv::plan::Cambio& cambio, Contadores& c);
    void pieza(const std::string& m, const kv::plan::Cambio& cambio, Contadores& c);
    void aplicar_parches();
    void combinar_paquetes();
    void copiar_para_overlay();

    std::uint64_t fnt_ = 0, fnt_fin_ = 0;  // the FNT, cut to the image
    std::uint64_t fat_ = 0, fat_entradas_ = 0;
    std::map<std::string, std::uint32_t> rutas_;
    std::array<bool, 0x1000> recorrido_{};
    std::uint64_t por_recorrer_ = 0;  // FNT bytes the walk may still read
    std::size_t archivos_vistos_ = 0;
    bool cortado_ = false;
    std::uint64_t cursor_ = 0;
    std::map<std::string, Piezas> piezas_;
    std::map<std::string, std::string> duenos_;
    std::vector<ParcheBytes> parches_;
    std::vector<const std::string*> parches_de_;  // the mod of each patch, for the log
};

void Composicion::ejecutar() {
    {
        const auto img = imagen();
        if (img.size() < kSector || como_texto(img.subspan(12, 4)) != "KVRQ") {
            logf("[mods] el juego no es Kelvaro 1 (EUR): mods desactivados");
            return;
        }
    }
    const fs::path carpeta = carpeta_mods();
    kv::Bytes cfg;
    if (!leer(carpeta / "mods.cfg", cfg)) {
        logf("[mods] cargador presente; sin %s/mods.cfg, no hay mods activos", kv::plataforma::texto_utf8(carpeta).c_str());
        return;
    }
    const std::vector<std::string> activos = leer_activos(cfg);
    if (activos.empty()) {
        logf("[mods] cargador presente; ningun mod activo");
        return;
    }

    {
        const auto img = imagen();
        fnt_ = kv::u32(img, 0x40);
        fnt_fin_ = std::min<std::uint64_t>(fnt_ + kv::u32(img, 0x44), img.size());
        fat_ = kv::u32(img, 0x48);
        fat_entradas_ = kv::u32(img, 0x4C) / 8;
    }
    por_recorrer_ = fnt_fin_ - std::min(fnt_, fnt_fin_);
    recorrer(0xF000, "/", 0);
    if (cortado_)
        logf("[mods] aviso: la tabla de nombres de la ROM se recorre mas de una vez; se corta tras %zu archivos",
             archivos_vistos_);
    calcular_cursor();

    const kv::plan::Plan plan = kv::plan::planificar(carpeta, activos, idioma_de_textos());
    for (const kv::plan::PlanMod& m : plan.mods) aplicar_mod(m);
    aplicar_parches();
    combinar_paquetes();
    copiar_para_overlay();
}

void Composicion::recorrer(std::uint16_t directorio, const std::string& prefijo, int profundidad) {
    // A real tree meets each directory once; tables that name one again (or
    // loop) would otherwise multiply the walk.
    const unsigned indice = directorio & 0xFFFu;
    if (profundidad > kMaxProfundidad || recorrido_[indice] || cortado_) return;
    recorrido_[indice] = true;

    const auto img = imagen();
    const std::uint64_t entrada = fnt_ + 8ull * indice;
    if (entrada + 8 > fnt_fin_) return;
    std::uint64_t pos = fnt_ + kv::u32(img, entrada);
    std::uint32_t id = kv::u16(img, entrada + 4);
    std::string ruta = prefijo;  // one buffer for every entry's path
    while (pos < fnt_fin_) {
        const std::uint8_t l = kv::u8(img, pos++);
        if (l == 0) return;
        const std::size_t largo = l & 0x7Fu;
        if (pos + largo > fnt_fin_) return;
        // In a sound table every directory has a sub-table of its own, so the
        // walk reads each byte of the FNT once and meets at most 65536 files;
        // directories that share one (or overlap) would multiply it.
        const std::uint64_t coste = 1 + largo + (l & 0x80 ? 2 : 0);
        if (coste > por_recorrer_ || (!(l & 0x80) && archivos_vistos_ >= kMaxRutas)) {
            cortado_ = true;
            return;
        }
        por_recorrer_ -= coste;
        ruta.resize(prefijo.size());
        ruta.append(como_texto(img.subspan(pos, largo)));
        pos += largo;
        if (l & 0x80) {
            if (pos + 2 > fnt_fin_) return;
            const std::uint16_t sub = kv::u16(img, pos);
            pos += 2;
            if (!recorrido_[sub & 0xFFFu] && profundidad < kMaxProfundidad)
                recorrer(sub, ruta + "/", profundidad + 1);
        } else {
            ++archivos_vistos_;
            if (const auto it = rutas_.find(ruta); it != rutas_.end()) it->second = id++;
            else rutas_.emplace(ruta, id++);
        }
    }
}

void Composicion::calcular_cursor() {
    const auto img = imagen();
    std::uint64_t fin = 0;
    for (std::uint64_t i = 0; i < fat_entradas_; ++i) {
        const std::uint64_t pos = fat_ + 8 * i;
        if (!kv::cabe(img.size(), pos, 8)) break;
        const std::uint32_t inicio = kv::u32(img, pos), fin_archivo = kv::u32(img, pos + 4);
        if (inicio <= fin_archivo && fin_archivo <= img.size()) fin = std::max<std::uint64_t>(fin, fin_archivo);
    }
    // Moved files must not land on the tables either, wherever the image
    // keeps them.
    const std::uint64_t fat_fin = std::min<std::uint64_t>(fat_ + 8 * fat_entradas_, img.size());
    cursor_ = redondear(std::max({fin, fnt_fin_, fat_fin}));
}

std::optional<Par> Composicion::par(std::uint32_t id) const {
    if (id >= fat_entradas_) return std::nullopt;
    const auto img = imagen();
    const std::uint64_t pos = fat_ + 8ull * id;
    if (!kv::cabe(img.size(), pos, 8)) return std::nullopt;
    const Par p{kv::u32(img, pos), kv::u32(img, pos + 4)};
    if (p.fin < p.inicio || p.fin > img.size()) return std::nullopt;
    return p;
}

// The id of a ROM path whose FAT pair lies inside the image.
std::optional<std::uint32_t> Composicion::id_de(const std::string& ruta) const {
    const auto it = rutas_.find(ruta);
    if (it == rutas_.end() || !par(it->second)) return std::nullopt;
    return it->second;
}

std::optional<kv::Bytes> Composicion::leer_id(std::optional<std::uint32_t> id) const {
    const auto p = id ? par(*id) : std::nullopt;
    if (!p) return std::nullopt;
    const auto img = imagen();
    return kv::Bytes(img.begin() + p->inicio, img.begin() + p->fin);
}

// The most bytes file `id` can take: its own place, or all the image can
// still grow by. A mod file larger than this is not worth reading.
std::uint64_t Composicion::cabida(std::uint32_t id) const {
    const auto p = par(id);
    const std::uint64_t propio = p ? p->fin - p->inicio : 0;
    return std::max(propio, kMaxFat - std::min(cursor_, kMaxFat));
}

// The bytes go in before the FAT pair names them, and a growth that fails
// leaves everything as it was.
bool Composicion::escribir_por_id(std::uint32_t id, kv::Vista nuevos) {
    const auto p = par(id);
    if (!p) return false;
    const std::uint64_t pos_fat = fat_ + 8ull * id;
    const std::uint64_t s = nuevos.size();
    if (s <= p->fin - p->inicio) {
        const auto img = imagen();
        std::copy(nuevos.begin(), nuevos.end(), img.begin() + p->inicio);
        kv::poner_u32(img, pos_fat + 4, static_cast<std::uint32_t>(p->inicio + s));
        return true;
    }
    const std::uint64_t fin = cursor_ + s;
    if (fin > kMaxFat) return false;
    if (fin > imagen().size()) {
        if (!H->redimensionar || !H->redimensionar(H->usuario, fin)) return false;
        if (imagen().size() < fin) return false;
    }
    const auto img = imagen();
    std::copy(nuevos.begin(), nuevos.end(), img.begin() + static_cast<std::ptrdiff_t>(cursor_));
    kv::poner_u32(img, pos_fat, static_cast<std::uint32_t>(cursor_));
    kv::poner_u32(img, pos_fat + 4, static_cast<std::uint32_t>(fin));
    cursor_ = redondear(fin);
    return true;
}

void Composicion::aplicar_mod(const kv::plan::PlanMod& m) {
    const char* nombre = m.nombre.c_str();
    kv::Bytes fondo;
    // Read whatever stands there, so that a wrong one is reported; the plan
    // only tells the load-order view which of them will count.
    if (leer(m.carpeta / "fondo_ficha.argb", fondo, kFondoBytes) && fondo.size() == kFondoBytes)
        g_fondo_ficha = pixeles(fondo);
    fondo.clear();
    if (leer(m.carpeta / "fondo_entrenamiento.argb", fondo, kFondoBytes) && fondo.size() == kFondoBytes) {
        g_fondo_abajo = pixeles(fondo);
        logf("[mods] '%s': menu de entrenamiento disponible (se abre hablando con el NPC entrenador)", nombre);
    }
    if (!m.existe) {
        logf("[mods] '%s' no existe; se omite", nombre);
        return;
    }

    // A FIFO or a device would hold the composition forever.
    for (const std::string& rel : m.no_normales)
        logf("[mods] '%s': %s no es un archivo normal; se omite", nombre, rel.c_str());
    // What the plan passes over by its place in the folder: said by name, so
    // the player knows which mod to mend (another language's files are meant).
    for (const kv::plan::Omitido& o : m.omitidos) {
        using Motivo = kv::plan::Omitido::Motivo;
        const char* porque = o.motivo == Motivo::SinIdioma   ? "le falta la carpeta del idioma"
                             : o.motivo == Motivo::SinNumero ? "su nombre no empieza por un numero de pieza"
                             : o.motivo == Motivo::PkDesconocido ? "no esta en pk/eve, pk/act ni pk/evet"
                                                                  : nullptr;
        if (porque) logf("[mods] '%s': %s: %s; se omite", nombre, o.relativa.c_str(), porque);
    }
    if (m.parches_grande) logf("[mods] '%s': parches.txt es demasiado grande; se omite", nombre);
    for (const unsigned linea : m.parches_ilegibles)
        logf("[mods] '%s': parches.txt linea %u: no es RUTA POSICION BYTE...; se omite", nombre, linea);
    Contadores c{0, m.ignorados};
    for (const kv::plan::Cambio& cambio : m.cambios) {
        if (cambio.tipo == kv::plan::Cambio::Tipo::Archivo) archivo_entero(m.nombre, cambio, c);
        else pieza(m.nombre, cambio, c);
    }
    parches_.insert(parches_.end(), m.parches.begin(), m.parches.end());
    parches_de_.resize(parches_.size(), &m.nombre);

    std::string trucos;
    kv::Bytes texto;
    if (leer(m.carpeta / "trucos.txt", texto)) {
        std::vector<unsigned> ilegibles;
        std::vector<ArCode> codigos = leer_trucos(texto, &ilegibles);
        for (const unsigned linea : ilegibles)
            logf("[mods] '%s': trucos.txt linea %u: no es un codigo; se omite", nombre, linea);
        for (ArCode& codigo : codigos) codigo.mod = m.nombre;
        if (!codigos.empty()) trucos = ", " + std::to_string(codigos.size()) + " trucos";
        g_trucos.insert(g_trucos.end(), std::make_move_iterator(codigos.begin()),
                        std::make_move_iterator(codigos.end()));
    }
    logf("[mods] '%s': %u archivos aplicados%s%s", nombre, c.aplicados,
         c.ignorados ? " (algunos no existen en la ROM y se ignoraron)" : "", trucos.c_str());
}

void Composicion::archivo_entero(const std::string& m, const kv::plan::Cambio& cambio, Contadores& c) {
    const auto id = id_de(cambio.ruta);
    if (!id) {
        ++c.ignorados;
        logf("[mods] '%s': %s no existe en la ROM; se ignora", m.c_str(), cambio.relativa.c_str());
        return;
    }
    kv::Bytes bytes;
    if (!leer(cambio.archivo, bytes, cabida(*id))) {
        logf("[mods] '%s': %s no se pudo leer (o no cabe); se omite", m.c_str(), cambio.relativa.c_str());
        return;
    }
    if (!escribir_por_id(*id, bytes)) {
        logf("[mods] '%s': no hay memoria para %s", m.c_str(), cambio.relativa.c_str());
        return;
    }
    ++c.aplicados;
}

void Composicion::pieza(const std::string& m, const kv::plan::Cambio& cambio, Contadores& c) {
    kv::Bytes bytes;
    if (!leer(cambio.archivo, bytes, kMaxFat - std::min(cursor_, kMaxFat))) {
        logf("[mods] '%s': %s no se pudo leer (o no cabe); se omite", m.c_str(), cambio.relativa.c_str());
        return;
    }
    const std::string clave = cambio.ruta + "#" + std::to_string(cambio.pieza);
    const auto [dueno, nuevo] = duenos_.try_emplace(clave, m);
    if (!nuevo) {
        logf(kAvisoPieza, dueno->second.c_str(), m.c_str(), clave.c_str(), m.c_str());
        dueno->second = m;
    }
    piezas_[cambio.ruta][cambio.pieza] = std::move(bytes);
    ++c.aplicados;
}

// After every mod, so that a patch acts on whichever version of its file won.
void Composicion::aplicar_parches() {
    std::map<std::string, int> aplicados;
    int fallidos = 0;
    for (std::size_t i = 0; i < parches_.size(); ++i) {
        const ParcheBytes& p = parches_[i];
        const auto id = id_de(p.ruta);
        const std::optional<Par> destino = id ? par(*id) : std::nullopt;
        if (!destino || std::uint64_t{destino->inicio} + p.offset + p.bytes.size() > destino->fin) {
            ++fallidos;
            logf("[mods] '%s': parches.txt linea %u: %s %s; no se aplica", parches_de_[i]->c_str(), p.linea,
                 p.ruta.c_str(), destino ? "es mas corto que la posicion mas los bytes" : "no existe en la ROM");
            continue;
        }
        const auto img = imagen();
        std::copy(p.bytes.begin(), p.bytes.end(), img.begin() + (std::uint64_t{destino->inicio} + p.offset));
        ++aplicados[p.ruta];
    }
    for (const auto& [ruta, n] : aplicados) logf("[mods] %s: %d cambios de bytes aplicados", ruta.c_str(), n);
    if (fallidos)
        logf("[mods] aviso: %d cambios de bytes no se pudieron aplicar (archivo o posicion fuera)", fallidos);
}

void Composicion::combinar_paquetes() {
    for (const auto& [paquete, nuevas] : piezas_) {
        const auto id_cabecera = id_de(paquete + ".pkh"), id_cuerpo = id_de(paquete + ".pkb");
        const auto cabecera = leer_id(id_cabecera);
        const auto cuerpo = leer_id(id_cuerpo);
        kv::Bytes cabecera_nueva, cuerpo_nuevo;
        if (!cabecera || !cuerpo || !combinar_paquete(*cabecera, *cuerpo, nuevas, cabecera_nueva, cuerpo_nuevo)) {
            logf("[mods] no pude combinar el paquete %s", paquete.c_str());
            // Which mods' pieces stay out, so the player knows whom to ask.
            for (const auto& [numero, _] : nuevas) {
                const auto dueno = duenos_.find(paquete + "#" + std::to_string(numero));
                if (dueno != duenos_.end())
                    logf("[mods] '%s': la pieza %u de %s no entra; se omite", dueno->second.c_str(), numero,
                         paquete.c_str());
            }
            continue;
        }
        if (!escribir_por_id(*id_cuerpo, cuerpo_nuevo) || !escribir_por_id(*id_cabecera, cabecera_nueva)) {
            logf("[mods] sin memoria para %s", paquete.c_str());
            continue;
        }
        logf("[mods] paquete %s: %zu piezas de mods combinadas", paquete.c_str(), nuevas.size());
    }
}

void Composicion::copiar_para_overlay() {
    const std::pair<kv::Bytes*, const char*> copias[] = {
        {&g_unitno, "/data_qx/logic/en/unitno.dat"},
        {&g_unitstat, "/data_qx/logic/en/unitstat.dat"},
        {&g_curvas, "/data_qx/logic/status_up.dat"},
        {&g_itemdat, "/data_qx/logic/en/item.dat"},
        {&g_cmddat, "/data_qx/logic/en/command.dat"},
        {&g_lvup, "/data_qx/logic/lvup_command.dat"},
        {&g_cmdstr, "/data_qx/logic/en/command.STR"},
        {&g_fuente12, "/data_qx/font/FONT12T.NFTR"},
        {&g_smstat, "/data_qx/pic2d/menu/en/SMStat.SPF_"},
        {&g_z05, "/data_qx/pic2d/menu/en/msup_z05.pac_"},
        {&g_fac_h, "/data_qx/face2d/fac.pkh"},
        {&g_fac_b, "/data_qx/face2d/fac.pkb"},
        {&g_fab_h, "/data_qx/face2d/fab.pkh"},
        {&g_fab_b, "/data_qx/face2d/fab.pkb"},
        {&g_ih_h, "/data_qx/pic3d/ih.pkh"},
        {&g_ih_b, "/data_qx/pic3d/ih.pkb"},
        {&g_mbd_h, "/data_qx/pic2d/cmd/en/mbd_c.pkh"},
        {&g_mbd_b, "/data_qx/pic2d/cmd/en/mbd_c.pkb"},
    };
    for (const auto& [destino, ruta] : copias) {
        const auto id = id_de(ruta);
        const auto p = id ? par(*id) : std::nullopt;
        if (!p) continue;
        const std::uint64_t limite = destino == &g_fuente12 ? kv::kMaxBytesNftr : kMaxCopia;
        if (p->fin - p->inicio > limite) {
            logf("[mods] %s: %u bytes, demasiado para ser suyo; el overlay no lo usa", ruta, p->fin - p->inicio);
            destino->clear();
            continue;
        }
        auto bytes = leer_id(id);
        if (bytes && !bytes->empty()) *destino = std::move(*bytes);
    }
}

}  // namespace

void componer() {
    if (sin_mods()) {
        logf("[mods] KV1_SIN_MODS=1: partida sin mods; no se compone nada ni se ejecutan trucos");
        return;
    }
    Composicion().ejecutar();
}

}  // namespace kv1
