#include "constructor_tablas.hpp"

#include <algorithm>
#include <stdexcept>

namespace kv::constructor {

namespace {

void poner_nombre(Bytes& b, std::size_t pos, const std::string& nombre, std::size_t campo) {
    const std::size_t n = std::min(nombre.size(), campo);
    std::copy_n(nombre.begin(), n, b.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace

Bytes construir_unitno(const std::vector<UnidadJuego>& unidades) {
    Bytes b;
    for (const UnidadJuego& u : unidades) anadir_u16(b, u.numero);
    return b;
}

Bytes construir_unitstat(const std::vector<UnidadJuego>& unidades) {
    Bytes b(unidades.size() * 80, 0);
    for (std::size_t i = 0; i < unidades.size(); ++i) {
        const UnidadJuego& u = unidades[i];
        const std::size_t r = i * 80;
        poner_u16(b, r + 0x02, u.referencia[0]);
        poner_u16(b, r + 0x0A, u.referencia[1]);
        for (std::size_t g = 0; g < 7; ++g) {
            b[r + 0x10 + 4 * g] = u.grupos[g].bajo;
            b[r + 0x11 + 4 * g] = u.grupos[g].alto;
            b[r + 0x12 + 4 * g] = u.grupos[g].curva;
        }
        poner_u16(b, r + 0x3C, u.tope);
    }
    return b;
}

Bytes construir_curvas(const std::vector<std::vector<std::uint8_t>>& curvas) {
    Bytes b(curvas.size() * 104, 0);
    for (std::size_t c = 0; c < curvas.size(); ++c) {
        if (curvas[c].size() > 99) throw std::invalid_argument("a growth curve has at most 99 levels");
        std::uint8_t ultimo = 0;
        for (std::size_t l = 0; l < 99; ++l) {
            if (l < curvas[c].size()) ultimo = curvas[c][l];
            b[c * 104 + l] = ultimo;
        }
    }
    return b;
}

Bytes construir_objetos(const std::vector<ObjetoJuego>& objetos) {
    Bytes b(objetos.size() * 48, 0);
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        poner_nombre(b, i * 48, objetos[i].nombre, 32);
        poner_u16(b, i * 48 + 0x20, objetos[i].precio);
    }
    return b;
}

Bytes construir_tecnicas(const std::vector<TecnicaJuego>& tecnicas) {
    Bytes b(tecnicas.size() * 28, 0);
    for (std::size_t i = 0; i < tecnicas.size(); ++i) {
        b[i * 28] = tecnicas[i].tipo;
        b[i * 28 + 8] = tecnicas[i].elemento;
        b[i * 28 + 16] = tecnicas[i].grupo_niveles;
        poner_u16(b, i * 28 + 0x14, tecnicas[i].nombre);
    }
    return b;
}

Bytes construir_nombres_tecnicas(const std::vector<std::string>& nombres) {
    Bytes b(nombres.size() * 32, 0);
    for (std::size_t i = 0; i < nombres.size(); ++i) poner_nombre(b, i * 32, nombres[i], 32);
    return b;
}

Bytes construir_niveles(const std::vector<NivelesTecnica>& niveles) {
    Bytes b;
    for (const NivelesTecnica& n : niveles) {
        if (n.umbrales.size() > 20) throw std::invalid_argument("a level group has at most 20 thresholds");
        Bytes r(41, 0);
        r[0] = n.grupo;
        for (std::size_t i = 0; i < 20; ++i) r[1 + 2 * i] = i < n.umbrales.size() ? n.umbrales[i] : 0xFF;
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

std::vector<std::uint8_t> curva_lineal() {
    std::vector<std::uint8_t> c;
    for (int nivel = 1; nivel <= 99; ++nivel) c.push_back(static_cast<std::uint8_t>(1 + (nivel - 1) * 99 / 98));
    return c;
}

TablasJuego tablas_demo() {
    // Curve 0 rises evenly; curve 1 grows early and levels off.
    std::vector<std::uint8_t> temprana;
    for (int nivel = 1; nivel <= 99; ++nivel) temprana.push_back(static_cast<std::uint8_t>(std::min(100, 2 * nivel)));
    // Unit-table order of the byte stats: 0, 1, 3, 2, 4, 6, 5 for stats 2 to 8.
    auto unidad = [](std::uint16_t numero, std::uint16_t ref0, std::uint16_t ref1, std::uint8_t base,
                     std::uint8_t curva, std::uint16_t tope) {
        UnidadJuego u;
        u.numero = numero;
        u.referencia[0] = ref0;
        u.referencia[1] = ref1;
        for (int g = 0; g < 7; ++g)
            u.grupos[g] = {static_cast<std::uint8_t>(base + 3 * g), static_cast<std::uint8_t>(base + 40 + 5 * g), curva};
        u.tope = tope;
        return u;
    };
    const std::vector<UnidadJuego> unidades = {
        unidad(0x101, 120, 140, 20, 0, 600),
        unidad(0x102, 150, 110, 25, 1, 650),
        unidad(0x103, 100, 160, 18, 0, 0),  // no cap
        unidad(0x104, 130, 130, 22, 1, 620),
    };
    const std::vector<ObjetoJuego> objetos = {
        {"", 0}, {"Botas rapidas", 800}, {"Guantes firmes", 650}, {"Colgante azul", 1200}, {"Pulsera roja", 900},
    };
    const std::vector<TecnicaJuego> tecnicas = {
        {}, {1, 1, 1, 0}, {1, 2, 0, 1}, {2, 3, 1, 2}, {3, 4, 2, 3}, {2, 1, 0, 4},
    };
    const std::vector<std::string> nombres = {"Tiro de fuego", "Regate veloz", "Muro de hielo", "Cabezazo del trueno",
                                              "Pase del viento"};
    TablasJuego t;
    t.unitno = construir_unitno(unidades);
    t.unitstat = construir_unitstat(unidades);
    t.curvas = construir_curvas({curva_lineal(), temprana});
    t.objetos = construir_objetos(objetos);
    t.tecnicas = construir_tecnicas(tecnicas);
    t.nombres_tecnicas = construir_nombres_tecnicas(nombres);
    t.niveles = construir_niveles({{1, {5, 15, 30}}, {2, {10, 25}}});
    return t;
}

std::vector<std::pair<std::string, Bytes>> archivos_tablas(const TablasJuego& t) {
    return {
        {"/data_qx/logic/en/unitno.dat", t.unitno},
        {"/data_qx/logic/en/unitstat.dat", t.unitstat},
        {"/data_qx/logic/status_up.dat", t.curvas},
        {"/data_qx/logic/en/item.dat", t.objetos},
        {"/data_qx/logic/en/command.dat", t.tecnicas},
        {"/data_qx/logic/lvup_command.dat", t.niveles},
        {"/data_qx/logic/en/command.STR", t.nombres_tecnicas},
    };
}

}  // namespace kv::constructor
