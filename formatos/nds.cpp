/*
 * Resolves ROM paths to file ids and ids to byte ranges straight from the image, keeping no index
 * between calls. One cursor over a directory's entries serves both the path search, which goes
 * down one name at a time, and the full walk, which recurses and spends a byte budget. `tablas`
 * has to run first, and its bounds fit only the image they were read from. Ids from either route
 * lead to the FAT through `par`, which checks them again.
 */
#include "nds.hpp"

#include <algorithm>
#include <array>

namespace kv::nds {

namespace {

constexpr std::size_t kMaxArchivos = 0x10000;  // file ids are 16-bit
constexpr int kMaxProfundidad = 32;

std::string_view como_texto(Vista v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

struct Entrada {
    std::string_view nombre;
    bool directorio = false;
    std::uint16_t sub = 0;  // a directory's id
    std::uint32_t id = 0;   // a file's id
    std::uint64_t bytes = 0;  // the FNT bytes the entry takes
};

// One directory's sub-table, entry by entry, never past the FNT.
class Subtabla {
public:
    Subtabla(Vista imagen, const Tablas& t, std::uint16_t directorio) : imagen_(imagen), fin_(t.fnt_fin) {
        // The low 12 bits are the main table's index: 0xF000 gives entry 0, 0xF002 the entry 16
        // bytes in.
        const std::uint64_t entrada = t.fnt + 8ull * (directorio & 0xFFFu);
        // Leaving here keeps `pos_` at its highest value, so the first `siguiente` already reports
        // the end.
        if (entrada + 8 > fin_) return;
        pos_ = t.fnt + u32(imagen, entrada);
        id_ = u16(imagen, entrada + 4);
    }

    // False at the end of the sub-table, or where an entry reaches past the FNT.
    bool siguiente(Entrada& e) {
        if (pos_ >= fin_) return false;
        const std::uint8_t l = u8(imagen_, pos_++);
        if (l == 0) return false;
        const std::size_t largo = l & 0x7Fu;
        if (pos_ + largo > fin_) return false;
        e.nombre = como_texto(imagen_.subspan(pos_, largo));
        pos_ += largo;
        e.directorio = l & 0x80;
        // For example, L = 0x85 is a directory with a 5-byte name: 1 + 5 + 2 = 8 bytes.
        e.bytes = 1 + largo + (e.directorio ? 2 : 0);
        if (e.directorio) {
            if (pos_ + 2 > fin_) return false;
            e.sub = u16(imagen_, pos_);
            pos_ += 2;
        } else {
            // Only files use up an id, so a directory listed between two files leaves no gap in
            // their numbering.
            e.id = id_++;
        }
        return true;
    }

private:
    Vista imagen_;
    std::uint64_t fin_;
    std::uint64_t pos_ = ~std::uint64_t{0};
    std::uint32_t id_ = 0;
};

class Recorredor {
public:
    // The `min` keeps the budget at 0 when the FNT offset lies past the image; the unsigned
    // subtraction would otherwise wrap to a huge allowance. `t` and `archivo` are held by
    // reference and must outlive the walk.
    Recorredor(Vista imagen, const Tablas& t, const std::function<void(std::string_view, std::uint32_t)>& archivo)
        : imagen_(imagen), t_(t), archivo_(archivo), por_recorrer_(t.fnt_fin - std::min(t.fnt, t.fnt_fin)) {}

    void recorrer(std::uint16_t directorio, const std::string& prefijo, int profundidad) {
        const unsigned indice = directorio & 0xFFFu;
        if (profundidad > kMaxProfundidad || recorrido_[indice] || r_.cortado) return;
        // Marked before its entries are read, so a directory that names itself or an ancestor is
        // not entered again.
        recorrido_[indice] = true;
        Subtabla s(imagen_, t_, directorio);
        std::string ruta = prefijo;  // one buffer for every entry's path
        Entrada e;
        while (s.siguiente(e)) {
            // In a sound table every directory has a sub-table of its own, so
            // the walk reads each byte of the FNT once and meets at most 65536
            // files; directories that share one (or overlap) would multiply it.
            if (e.bytes > por_recorrer_ || (!e.directorio && r_.archivos >= kMaxArchivos)) {
                r_.cortado = true;
                return;
            }
            por_recorrer_ -= e.bytes;
            // Drops the previous entry's name. The callback gets a view of this buffer, so it must
            // copy a path it wants to keep, as `listar` does.
            ruta.resize(prefijo.size());
            ruta.append(e.nombre);
            if (e.directorio) {
                if (!recorrido_[e.sub & 0xFFFu] && profundidad < kMaxProfundidad)
                    recorrer(e.sub, ruta + "/", profundidad + 1);
            } else {
                ++r_.archivos;
                archivo_(ruta, e.id);
            }
        }
    }

    Recorrido resultado() const { return r_; }

private:
    Vista imagen_;
    const Tablas& t_;
    const std::function<void(std::string_view, std::uint32_t)>& archivo_;
    std::array<bool, 0x1000> recorrido_{};
    std::uint64_t por_recorrer_;  // FNT bytes the walk may still read
    Recorrido r_;
};

}  // namespace

Tablas tablas(Vista imagen) {
    Tablas t;
    t.fnt = u32(imagen, 0x40);
    // The sum is made in 64 bits, so two large header fields cannot wrap below the image size.
    t.fnt_fin = std::min<std::uint64_t>(t.fnt + u32(imagen, 0x44), imagen.size());
    t.fat = u32(imagen, 0x48);
    // A trailing partial entry is dropped. The FAT is not cut to the image here; `par` tests each
    // entry instead.
    t.fat_entradas = u32(imagen, 0x4C) / 8;
    return t;
}

std::uint64_t fin_tablas(Vista cabecera) {
    // Not cut to any size: the result may exceed the real file, so compare it before reading that
    // far.
    const std::uint64_t fin_fnt = std::uint64_t{u32(cabecera, 0x40)} + u32(cabecera, 0x44);
    const std::uint64_t fin_fat = std::uint64_t{u32(cabecera, 0x48)} + u32(cabecera, 0x4C);
    return std::max(fin_fnt, fin_fat);
}

std::optional<Par> par(Vista imagen, const Tablas& t, std::uint32_t id) {
    if (id >= t.fat_entradas) return std::nullopt;
    const std::uint64_t pos = t.fat + 8ull * id;
    if (!cabe(imagen.size(), pos, 8)) return std::nullopt;
    return Par{u32(imagen, pos), u32(imagen, pos + 4)};
}

bool poner_par(std::span<std::uint8_t> imagen, const Tablas& t, std::uint32_t id, Par p) {
    if (!par(imagen, t, id)) return false;
    const std::uint64_t pos = t.fat + 8ull * id;
    return poner_u32(imagen, pos, p.inicio) && poner_u32(imagen, pos + 4, p.fin);
}

std::optional<std::uint32_t> buscar(Vista imagen, const Tablas& t, std::string_view ruta) {
    std::uint16_t directorio = 0xF000;
    // An empty path becomes an empty last name, which no file can match because a zero length ends
    // the sub-table.
    std::size_t pos = ruta.empty() ? 0 : 1;  // past the leading "/"
    for (;;) {
        const std::size_t barra = ruta.find('/', pos);
        const bool ultimo = barra == std::string_view::npos;
        const std::string_view componente = ruta.substr(pos, ultimo ? std::string_view::npos : barra - pos);
        Subtabla s(imagen, t, directorio);
        Entrada e;
        bool bajar = false;
        while (!bajar && s.siguiente(e)) {
            // The last name must be a file and the earlier ones directories; an entry of the other
            // kind is passed over even when its name matches.
            if (e.nombre != componente || e.directorio == ultimo) continue;
            if (ultimo) return e.id;
            directorio = e.sub;
            bajar = true;
        }
        if (!bajar) return std::nullopt;
        // Each round uses up one component ("/a/b" looks up "a", then "b"), so a looping table
        // cannot keep the search going beyond the path's length.
        pos = barra + 1;
    }
}

Recorrido recorrer(Vista imagen, const Tablas& t, const std::function<void(std::string_view, std::uint32_t)>& archivo) {
    Recorredor r(imagen, t, archivo);
    r.recorrer(0xF000, "/", 0);
    return r.resultado();
}

std::vector<EntradaNds> listar(Vista imagen) {
    const Tablas t = tablas(imagen);
    std::vector<EntradaNds> lista;
    recorrer(imagen, t, [&](std::string_view ruta, std::uint32_t id) {
        const Par p = par(imagen, t, id).value_or(Par{});
        lista.push_back({std::string(ruta), p.inicio, p.fin});
    });
    return lista;
}

}  // namespace kv::nds
