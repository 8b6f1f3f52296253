#include "analisis.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace kv::plan {

namespace {

// `nombre` becomes the latest of `mods`, each name kept once.
void anotar(std::vector<std::string>& mods, const std::string& nombre) {
    if (!mods.empty() && mods.back() == nombre) return;
    if (const auto it = std::find(mods.begin(), mods.end(), nombre); it != mods.end()) mods.erase(it);
    mods.push_back(nombre);
}

// One patch's bytes: [desde, hasta) of a file, the `orden`-th patch applied.
struct Tramo {
    std::uint64_t desde, hasta;
    std::size_t orden;
    const std::string* mod;
};

// The byte ranges of one file's patches, cut where the set of mods writing
// them changes; the last patch applied over a byte is the one it holds.
void rangos(const std::string& ruta, const std::vector<Tramo>& tramos, std::vector<Objetivo>& salida) {
    struct Suceso {
        std::uint64_t pos;
        bool entra;
        std::size_t tramo;
    };
    std::vector<Suceso> sucesos;
    sucesos.reserve(2 * tramos.size());
    for (std::size_t i = 0; i < tramos.size(); ++i) {
        sucesos.push_back({tramos[i].desde, true, i});
        sucesos.push_back({tramos[i].hasta, false, i});
    }
    std::sort(sucesos.begin(), sucesos.end(), [](const Suceso& a, const Suceso& b) { return a.pos < b.pos; });

    std::map<std::size_t, const std::string*> activos;  // by the order the patches are applied in
    const std::size_t primero = salida.size();
    for (std::size_t i = 0; i < sucesos.size();) {
        const std::uint64_t pos = sucesos[i].pos;
        for (; i < sucesos.size() && sucesos[i].pos == pos; ++i) {
            const Tramo& t = tramos[sucesos[i].tramo];
            if (sucesos[i].entra) activos.emplace(t.orden, t.mod);
            else activos.erase(t.orden);
        }
        if (activos.empty() || i == sucesos.size()) continue;
        // Each mod once, ordered by its last patch over these bytes.
        std::vector<std::string> mods;
        for (auto it = activos.rbegin(); it != activos.rend(); ++it)
            if (std::find(mods.begin(), mods.end(), *it->second) == mods.end()) mods.push_back(*it->second);
        std::reverse(mods.begin(), mods.end());
        const std::uint64_t hasta = sucesos[i].pos;
        if (salida.size() > primero && salida.back().hasta == pos && salida.back().mods == mods) {
            salida.back().hasta = hasta;
        } else {
            salida.push_back({Objetivo::Tipo::Bytes, ruta, 0, pos, hasta, std::move(mods)});
        }
    }
}

}  // namespace

Analisis analizar(const Plan& plan) {
    std::map<std::string, std::vector<std::string>> archivos;
    std::map<std::pair<std::string, std::uint32_t>, std::vector<std::string>> piezas;
    std::map<std::string, std::vector<Tramo>> parches;
    std::vector<std::string> ficha, entrenamiento;
    std::size_t orden = 0;

    for (const PlanMod& m : plan.mods) {
        if (m.fondo_ficha) anotar(ficha, m.nombre);
        if (m.fondo_entrenamiento) anotar(entrenamiento, m.nombre);
        for (const Cambio& c : m.cambios) {
            if (c.tipo == Cambio::Tipo::Archivo) anotar(archivos[c.ruta], m.nombre);
            else anotar(piezas[{c.ruta, c.pieza}], m.nombre);
        }
        for (const ParcheBytes& p : m.parches) {
            const std::uint64_t desde = p.offset;
            parches[p.ruta].push_back({desde, desde + p.bytes.size(), orden++, &m.nombre});
        }
    }

    Analisis a;
    for (auto& [ruta, mods] : archivos) a.objetivos.push_back({Objetivo::Tipo::Archivo, ruta, 0, 0, 0, std::move(mods)});
    for (auto& [clave, mods] : piezas)
        a.objetivos.push_back({Objetivo::Tipo::Pieza, clave.first, clave.second, 0, 0, std::move(mods)});
    for (const auto& [ruta, tramos] : parches) rangos(ruta, tramos, a.objetivos);
    if (!ficha.empty()) a.objetivos.push_back({Objetivo::Tipo::Fondo, "fondo_ficha.argb", 0, 0, 0, std::move(ficha)});
    if (!entrenamiento.empty())
        a.objetivos.push_back(
            {Objetivo::Tipo::Fondo, "fondo_entrenamiento.argb", 0, 0, 0, std::move(entrenamiento)});
    return a;
}

std::vector<Choque> choques_de(const Analisis& a, const Plan& plan, const std::string& mod) {
    std::vector<Choque> choques;
    for (const Objetivo& o : a.objetivos) {
        if (o.mods.size() < 2) continue;
        if (o.ganador() == mod) {
            for (std::size_t i = 0; i + 1 < o.mods.size(); ++i) choques.push_back({o.mods[i], true, &o});
        } else if (std::find(o.mods.begin(), o.mods.end(), mod) != o.mods.end()) {
            choques.push_back({o.ganador(), false, &o});
        }
    }
    std::map<std::string, std::size_t> puesto;
    for (std::size_t i = 0; i < plan.mods.size(); ++i) puesto.emplace(plan.mods[i].nombre, i);
    std::stable_sort(choques.begin(), choques.end(),
                     [&](const Choque& x, const Choque& y) { return puesto[x.otro] < puesto[y.otro]; });
    return choques;
}

}  // namespace kv::plan
