#include "analisis.hpp"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kv::plan {

namespace {

// Mods by a small number each, so that every "is it listed yet" below is an
// index into an array instead of a search through names: the analysis stays
// linear in the number of changes however many mods share a target.
struct Nombres {
    std::vector<const std::string*> nombre;  // by number
    std::vector<std::size_t> puesto;         // first place in the plan, by number
    std::unordered_map<std::string_view, std::uint32_t> numero;

    explicit Nombres(const std::vector<const PlanMod*>& mods) {
        for (std::size_t i = 0; i < mods.size(); ++i) {
            const auto [it, nuevo] = numero.emplace(mods[i]->nombre, static_cast<std::uint32_t>(nombre.size()));
            if (!nuevo) continue;
            nombre.push_back(&mods[i]->nombre);
            puesto.push_back(i);
        }
    }
};

// The mods of one target each once, ordered by their last change of it (the
// winner last): `cambios` lists them in the order they were applied.
class Unicos {
public:
    explicit Unicos(std::size_t mods) : marca_(mods, 0) {}

    std::vector<std::string> de(const std::vector<std::uint32_t>& cambios, const Nombres& n) {
        ++vuelta_;
        std::vector<std::string> r;
        for (auto it = cambios.rbegin(); it != cambios.rend(); ++it) {
            if (marca_[*it] == vuelta_) continue;
            marca_[*it] = vuelta_;
            r.push_back(*n.nombre[*it]);
        }
        std::reverse(r.begin(), r.end());
        return r;
    }

private:
    std::vector<std::uint64_t> marca_;
    std::uint64_t vuelta_ = 0;
};

// One patch's bytes: [desde, hasta) of a file; a file's patches are listed
// in the order they are applied.
struct Tramo {
    std::uint64_t desde, hasta;
    std::uint32_t mod;
};

// The byte ranges of one file's patches, cut where the set of mods writing
// them changes; the last patch applied over a byte is the one it holds.
void rangos(const std::string& ruta, const std::vector<Tramo>& tramos, const Nombres& n, Unicos& unicos,
            std::vector<Objetivo>& salida) {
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

    // The patches over the current bytes, by the order they are applied in
    // (the order of `tramos`).
    std::set<std::size_t> dentro;
    std::vector<std::uint32_t> cambios;
    const std::size_t primero = salida.size();
    for (std::size_t i = 0; i < sucesos.size();) {
        const std::uint64_t pos = sucesos[i].pos;
        for (; i < sucesos.size() && sucesos[i].pos == pos; ++i) {
            if (sucesos[i].entra) dentro.insert(sucesos[i].tramo);
            else dentro.erase(sucesos[i].tramo);
        }
        if (dentro.empty() || i == sucesos.size()) continue;
        cambios.clear();
        for (const std::size_t t : dentro) cambios.push_back(tramos[t].mod);
        std::vector<std::string> mods = unicos.de(cambios, n);
        const std::uint64_t hasta = sucesos[i].pos;
        if (salida.size() > primero && salida.back().hasta == pos && salida.back().mods == mods) {
            salida.back().hasta = hasta;
        } else {
            salida.push_back({Objetivo::Tipo::Bytes, ruta, 0, pos, hasta, std::move(mods)});
        }
    }
}

std::vector<const PlanMod*> punteros(const Plan& plan) {
    std::vector<const PlanMod*> r;
    r.reserve(plan.mods.size());
    for (const PlanMod& m : plan.mods) r.push_back(&m);
    return r;
}

}  // namespace

Analisis analizar(const std::vector<const PlanMod*>& plan) {
    const Nombres n(plan);
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> archivos;
    std::unordered_map<std::string_view, std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>> piezas;
    std::unordered_map<std::string_view, std::vector<Tramo>> parches;
    std::vector<std::uint32_t> ficha, entrenamiento;

    for (const PlanMod* m : plan) {
        const std::uint32_t k = n.numero.at(m->nombre);
        if (m->fondo_ficha) ficha.push_back(k);
        if (m->fondo_entrenamiento) entrenamiento.push_back(k);
        for (const Cambio& c : m->cambios) {
            if (c.tipo == Cambio::Tipo::Archivo) archivos[c.ruta].push_back(k);
            else piezas[c.ruta][c.pieza].push_back(k);
        }
        for (const ParcheBytes& p : m->parches) {
            const std::uint64_t desde = p.offset;
            parches[p.ruta].push_back({desde, desde + p.bytes.size(), k});
        }
    }

    // Targets come out in the order of their paths (and numbers), as before.
    const auto ordenadas = [](const auto& tabla) {
        std::vector<std::string_view> claves;
        claves.reserve(tabla.size());
        for (const auto& par : tabla) claves.push_back(par.first);
        std::sort(claves.begin(), claves.end());
        return claves;
    };
    Unicos unicos(n.nombre.size());
    Analisis a;
    for (const std::string_view ruta : ordenadas(archivos))
        a.objetivos.push_back({Objetivo::Tipo::Archivo, std::string(ruta), 0, 0, 0, unicos.de(archivos[ruta], n)});
    for (const std::string_view ruta : ordenadas(piezas)) {
        const auto& porn = piezas[ruta];
        std::vector<std::uint32_t> numeros;
        numeros.reserve(porn.size());
        for (const auto& par : porn) numeros.push_back(par.first);
        std::sort(numeros.begin(), numeros.end());
        for (const std::uint32_t numero : numeros)
            a.objetivos.push_back({Objetivo::Tipo::Pieza, std::string(ruta), numero, 0, 0, unicos.de(porn.at(numero), n)});
    }
    for (const std::string_view ruta : ordenadas(parches)) rangos(std::string(ruta), parches[ruta], n, unicos, a.objetivos);
    if (!ficha.empty()) a.objetivos.push_back({Objetivo::Tipo::Fondo, "fondo_ficha.argb", 0, 0, 0, unicos.de(ficha, n)});
    if (!entrenamiento.empty())
        a.objetivos.push_back(
            {Objetivo::Tipo::Fondo, "fondo_entrenamiento.argb", 0, 0, 0, unicos.de(entrenamiento, n)});
    return a;
}

Analisis analizar(const Plan& plan) { return analizar(punteros(plan)); }

std::unordered_map<std::string, std::vector<Choque>> choques_por_mod(const Analisis& a,
                                                                     const std::vector<const PlanMod*>& plan) {
    const Nombres n(plan);
    std::unordered_map<std::string, std::vector<Choque>> choques;
    for (const Objetivo& o : a.objetivos) {
        if (o.mods.size() < 2) continue;
        std::vector<Choque>& del_ganador = choques[o.ganador()];
        for (std::size_t i = 0; i + 1 < o.mods.size(); ++i) {
            del_ganador.push_back({o.mods[i], true, &o});
            choques[o.mods[i]].push_back({o.ganador(), false, &o});
        }
    }
    // Grouped by the other mod, in the order of their first entry in the plan.
    for (auto& [mod, lista] : choques) {
        std::stable_sort(lista.begin(), lista.end(), [&](const Choque& x, const Choque& y) {
            return n.puesto[n.numero.at(x.otro)] < n.puesto[n.numero.at(y.otro)];
        });
    }
    return choques;
}

std::vector<Choque> choques_de(const Analisis& a, const Plan& plan, const std::string& mod) {
    auto todos = choques_por_mod(a, punteros(plan));
    const auto it = todos.find(mod);
    return it != todos.end() ? std::move(it->second) : std::vector<Choque>{};
}

}  // namespace kv::plan
