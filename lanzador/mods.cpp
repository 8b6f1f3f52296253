// The mod catalogue: every folder of the mods folder, with its mod.txt texts,
// and the ordered list of active mods in mods.cfg.
#include <algorithm>
#include <system_error>

#include "archivo.hpp"
#include "carpetas.hpp"
#include "cfg.hpp"
#include "lanzador.hpp"
#include "mods_cfg.hpp"
#include "plataforma.hpp"

namespace lanz {

namespace {

namespace fs = std::filesystem;

// Looks a mod.txt key up: Spanish uses the plain key; every other language
// the "_en" key when present (even empty), else the plain one.
std::string texto_mod(const Cfg& txt, const std::string& clave, const std::string& idioma) {
    if (idioma != "es") {
        if (auto it = txt.find(clave + "_en"); it != txt.end()) return it->second;
    }
    auto it = txt.find(clave);
    return it != txt.end() ? it->second : std::string();
}

}  // namespace

void Lanzador::cargar_mods() {
    mods.clear();
    const auto texto = kv::leer_texto(dir_mods / "mods.cfg");
    const std::vector<std::string> activos = texto ? kv::leer_mods_cfg_texto(*texto).activos : std::vector<std::string>{};

    for (std::string& carpeta : kv::subcarpetas(dir_mods)) {
        if (carpeta.starts_with(instalar::kPrefijoInstalando)) continue;  // an install's unfinished work
        Mod m;
        m.carpeta = std::move(carpeta);
        m.nombre = m.carpeta;
        m.nombre_carpeta = kv::revisar_nombre_mod(m.carpeta);
        const Cfg txt = leer_cfg(dir_mods / kv::plataforma::ruta_utf8(m.carpeta) / "mod.txt");
        if (std::string nombre = texto_mod(txt, "nombre", idioma); !nombre.empty()) m.nombre = std::move(nombre);
        m.descripcion = texto_mod(txt, "descripcion", idioma);
        if (std::string desbloqueo = texto_mod(txt, "desbloqueo", idioma); !desbloqueo.empty()) {
            if (!m.descripcion.empty()) m.descripcion += "\n\n";
            m.descripcion += idioma == "es" ? "Cómo se consigue: " : "How to get it: ";
            m.descripcion += desbloqueo;
        }
        m.nombre = cortar(std::move(m.nombre), kLargoNombreMod);
        m.descripcion = cortar(std::move(m.descripcion), kLargoDescripcion);
        m.activo = std::find(activos.begin(), activos.end(), m.carpeta) != activos.end();
        mods.push_back(std::move(m));
    }

    auto rango = [&](const Mod& m) {
        return static_cast<std::size_t>(std::find(activos.begin(), activos.end(), m.carpeta) - activos.begin());
    };
    std::sort(mods.begin(), mods.end(), [&](const Mod& a, const Mod& b) {
        const std::size_t ra = rango(a), rb = rango(b);
        return ra != rb ? ra < rb : a.carpeta < b.carpeta;
    });
    analizar_mods();
}

void Lanzador::guardar_mods() {
    std::vector<std::string> activos;
    for (const Mod& m : mods)
        if (m.activo) activos.push_back(m.carpeta);
    avisar_guardado(kv::plataforma::escribir_atomico(dir_mods / "mods.cfg",
                                                     kv::texto_mods_cfg(activos, kv::plataforma::fin_de_linea)));
    analizar_mods();
}

bool Mod::gana() const {
    return std::any_of(choques.begin(), choques.end(), [](const kv::plan::Choque& c) { return c.gana; });
}

bool Mod::pierde() const {
    return std::any_of(choques.begin(), choques.end(), [](const kv::plan::Choque& c) { return !c.gana; });
}

void Lanzador::analizar_mods() {
    // Exactly the names guardar_mods writes, in its order: what the library will compose.
    std::vector<std::string> activos;
    for (const Mod& m : mods)
        if (m.activo && m.nombre_carpeta == kv::NombreMod::valido) activos.push_back(m.carpeta);
    const kv::plan::Plan plan = kv::plan::planificar(dir_mods, activos, idioma);
    analisis = kv::plan::analizar(plan);
    for (Mod& m : mods)
        m.choques = m.activo ? kv::plan::choques_de(analisis, plan, m.carpeta) : std::vector<kv::plan::Choque>{};
}

void Lanzador::mover_mod(int dir) {
    const int n = static_cast<int>(mods.size());
    if (pagina != 1 || seleccion < 0 || seleccion >= n || !mods[static_cast<std::size_t>(seleccion)].activo) return;
    // Switched-off mods in between have no place in the order: step over them.
    int otro = seleccion + dir;
    while (otro >= 0 && otro < n && !mods[static_cast<std::size_t>(otro)].activo) otro += dir;
    if (otro < 0 || otro >= n) return;
    std::swap(mods[static_cast<std::size_t>(seleccion)], mods[static_cast<std::size_t>(otro)]);
    seleccion = otro;
    guardar_mods();
}

void Lanzador::poner_activo(std::size_t i, bool activo) {
    if (i >= mods.size()) return;
    Mod& m = mods[i];
    if (activo && m.nombre_carpeta != kv::NombreMod::valido) {
        aviso_frames = 120;
        aviso = m.nombre_carpeta == kv::NombreMod::no_cabe ? textos.nombre_no_cabe : textos.nombre_no_carpeta;
        return;
    }
    m.activo = activo;
    guardar_mods();
}

}  // namespace lanz
