#include "plan.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "archivo.hpp"
#include "lineas_texto.hpp"
#include "plataforma.hpp"

namespace kv::plan {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMaxU32 = 0xFFFFFFFF;

std::string_view como_texto(Vista v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

// Whether the background at `ruta` is a file of exactly the right size.
bool fondo(const fs::path& ruta) {
    std::error_code ec;
    if (!fs::is_regular_file(ruta, ec)) return false;
    const auto tamano = fs::file_size(ruta, ec);
    return !ec && tamano == kFondoBytes;
}

// A file under "pk/" (`r` is the rest): its package and number, or why not.
// `idioma_pieza` receives the language folder it stands in, if any.
enum class Clase { Pieza, OtroIdioma, SinIdioma, SinNumero, Ignorada };
Clase pieza(std::string_view r, const std::string& idioma, std::string& paquete, std::uint32_t& n,
            std::string& idioma_pieza) {
    std::string_view texto_numero;
    if (r.starts_with("eve/")) {
        paquete = "/data_qx/script/eve";
        texto_numero = r.substr(4);
    } else if (r.starts_with("act/")) {
        paquete = "/data_qx/script/act";
        texto_numero = r.substr(4);
        if (const std::size_t barra = texto_numero.find('/'); barra != std::string_view::npos) {
            idioma_pieza = texto_numero.substr(0, barra);
            texto_numero.remove_prefix(barra + 1);
        }
    } else if (r.starts_with("evet/")) {
        // The only package of these pieces is the English folder's.
        paquete = "/data_qx/script/en/evet";
        texto_numero = r.substr(5);
        const std::size_t barra = texto_numero.find('/');
        if (barra == std::string_view::npos) return Clase::SinIdioma;
        idioma_pieza = texto_numero.substr(0, barra);
        texto_numero.remove_prefix(barra + 1);
    } else {
        return Clase::Ignorada;
    }
    n = numero(texto_numero, 10);
    if (n == 0) return Clase::SinNumero;
    return idioma_pieza.empty() || idioma_pieza == idioma ? Clase::Pieza : Clase::OtroIdioma;
}

// Sorts one file of a mod into the plan by its path relative to the folder.
void clasificar(PlanMod& m, std::string_view rel, const fs::path& archivo, const std::string& idioma) {
    if (rel == "trucos.txt" || rel == "mod.txt" || rel == "fondo_entrenamiento.argb" || rel == "fondo_ficha.argb")
        return;
    using Motivo = Omitido::Motivo;
    if (rel == "parches.txt") {
        std::vector<std::uint8_t> texto;
        const Lectura l = leer_archivo_en(archivo, kLimiteTexto, texto);
        m.parches_grande = l == Lectura::demasiado_grande;
        if (l == Lectura::leido) {
            std::vector<ParcheBytes> nuevos = leer_parches(texto, &m.parches_ilegibles);
            m.parches.insert(m.parches.end(), std::make_move_iterator(nuevos.begin()),
                             std::make_move_iterator(nuevos.end()));
        }
        return;
    }
    if (rel.starts_with("pk/")) {
        Cambio c{Cambio::Tipo::Pieza, {}, 0, std::string(rel), archivo};
        std::string idioma_pieza;
        switch (pieza(rel.substr(3), idioma, c.ruta, c.pieza, idioma_pieza)) {
        case Clase::Pieza: m.cambios.push_back(std::move(c)); break;
        case Clase::Ignorada:
            ++m.ignorados;
            m.omitidos.push_back({Motivo::PkDesconocido, std::string(rel), {}, {}});
            break;
        case Clase::OtroIdioma:
            m.omitidos.push_back({Motivo::OtroIdioma, std::string(rel), std::move(idioma_pieza), std::move(c)});
            break;
        case Clase::SinIdioma: m.omitidos.push_back({Motivo::SinIdioma, std::string(rel), {}, {}}); break;
        case Clase::SinNumero: m.omitidos.push_back({Motivo::SinNumero, std::string(rel), {}, {}}); break;
        }
        return;
    }
    const std::string_view completa = rel;
    if (rel.starts_with("idioma/")) {
        rel.remove_prefix(7);
        const std::size_t barra = rel.find('/');
        if (barra == std::string_view::npos) {
            m.omitidos.push_back({Motivo::SinIdioma, std::string(completa), {}, {}});
            return;
        }
        const std::string_view suyo = rel.substr(0, barra);
        rel.remove_prefix(barra + 1);
        if (suyo != idioma) {
            m.omitidos.push_back({Motivo::OtroIdioma, std::string(completa), std::string(suyo),
                                  {Cambio::Tipo::Archivo, "/" + std::string(rel), 0, std::string(rel), archivo}});
            return;
        }
    }
    m.cambios.push_back({Cambio::Tipo::Archivo, "/" + std::string(rel), 0, std::string(rel), archivo});
}

PlanMod planificar_mod(const fs::path& carpeta_mods, const std::string& nombre, const std::string& idioma) {
    PlanMod m;
    m.nombre = nombre;
    m.carpeta = carpeta_mods / plataforma::ruta_utf8(nombre);
    m.fondo_ficha = fondo(m.carpeta / "fondo_ficha.argb");
    m.fondo_entrenamiento = fondo(m.carpeta / "fondo_entrenamiento.argb");
    std::error_code ec;
    m.existe = fs::is_directory(m.carpeta, ec);
    if (!m.existe) return m;

    std::vector<std::pair<std::string, fs::path>> archivos;
    for (fs::recursive_directory_iterator it(m.carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        // The entry's own type where the listing gave one; a link is followed.
        std::error_code ec_estado;
        const bool normal = it->is_regular_file(ec_estado);
        if (!normal) {
            const fs::file_status estado = it->status(ec_estado);
            if (fs::is_directory(estado) || !fs::exists(estado)) continue;
        }
        // ROM paths are bytes; a mod's file names reach them as UTF-8.
        std::string rel = plataforma::texto_utf8(it->path().lexically_relative(m.carpeta));
        std::replace(rel.begin(), rel.end(), '\\', '/');
        if (normal) archivos.emplace_back(std::move(rel), it->path());
        else m.no_normales.push_back(std::move(rel));
    }
    std::sort(archivos.begin(), archivos.end());
    for (const auto& [rel, archivo] : archivos) clasificar(m, rel, archivo, idioma);
    return m;
}

}  // namespace

std::uint32_t numero(std::string_view t, unsigned base) {
    const auto cifra = [base](char c) -> unsigned {
        if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
        if (base == 16 && c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
        if (base == 16 && c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
        return base;
    };
    if (base == 16 && t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X') && cifra(t[2]) < base)
        t.remove_prefix(2);
    std::uint64_t n = 0;
    for (const char c : t) {
        const unsigned d = cifra(c);
        if (d >= base) break;
        n = std::min<std::uint64_t>(n * base + d, kMaxU32);
    }
    return static_cast<std::uint32_t>(n);
}

std::vector<ParcheBytes> leer_parches(Vista texto, std::vector<unsigned>* ilegibles) {
    std::vector<ParcheBytes> parches;
    unsigned numero_linea = 0;
    // Whether a token is wholly one hexadecimal number as `numero` reads it.
    const auto entero = [](std::string_view t) {
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
        return !t.empty() && t.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    };
    por_lineas_crudas(como_texto(texto), [&](std::string_view linea) {
        ++numero_linea;
        linea = sin_finales(linea, " \t\r");
        if (linea.empty() || linea[0] == '#') return;
        std::vector<std::string_view> fichas;
        constexpr std::string_view blancos = " \t\r\v\f";
        for (std::size_t i = linea.find_first_not_of(blancos); i != std::string_view::npos;) {
            const std::size_t fin = std::min(linea.find_first_of(blancos, i), linea.size());
            fichas.push_back(linea.substr(i, fin - i));
            i = linea.find_first_not_of(blancos, fin);
        }
        if (fichas.size() < 3) {
            if (ilegibles) ilegibles->push_back(numero_linea);
            return;
        }
        ParcheBytes p{std::string(fichas[0]), numero(fichas[1], 16), {}, numero_linea, {}, {}};
        for (std::size_t i = 1; i < fichas.size(); ++i) {
            if (p.ficha_rara.empty() && !entero(fichas[i])) p.ficha_rara = fichas[i];
            if (i == 1) continue;
            const std::uint32_t valor = numero(fichas[i], 16);
            if (p.byte_cortado.empty() && valor > 0xFF) p.byte_cortado = fichas[i];
            p.bytes.push_back(static_cast<std::uint8_t>(valor));
        }
        parches.push_back(std::move(p));
    });
    return parches;
}

Plan planificar(const fs::path& carpeta_mods, const std::vector<std::string>& activos, const std::string& idioma) {
    Plan plan;
    plan.mods.reserve(activos.size());
    for (const std::string& nombre : activos) plan.mods.push_back(planificar_mod(carpeta_mods, nombre, idioma));
    return plan;
}

}  // namespace kv::plan
