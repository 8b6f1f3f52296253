#include "controles.hpp"

#include "lanzador.hpp"

namespace lanz {

const std::vector<std::string>& claves_ds() {
    static const std::vector<std::string> claves = {"A",       "B",         "SELECT", "START", "DERECHA", "IZQUIERDA",
                                                    "ARRIBA",  "ABAJO",     "R",      "L",     "X",       "Y"};
    return claves;
}

const std::vector<std::string>& teclas_defecto() {
    static const std::vector<std::string> teclas = {"Z",  "X",    "Backspace", "Return", "Right", "Left",
                                                    "Up", "Down", "W",         "Q",      "S",     "A"};
    return teclas;
}

std::vector<std::string> controles_desde(const Cfg& archivo) {
    std::vector<std::string> controles = teclas_defecto();
    for (std::size_t i = 0; i < controles.size(); ++i) {
        if (auto it = archivo.find(claves_ds()[i]); it != archivo.end()) controles[i] = cortar(it->second, kLargoTecla);
    }
    return controles;
}

bool Lanzador::capturar_tecla(const std::string& nombre) {
    capturando = false;
    if (tecla_captura < 0 || tecla_captura >= static_cast<int>(controles.size()) || nombre.empty()) return false;
    const auto i = static_cast<std::size_t>(tecla_captura);
    // One key for two DS buttons would press both: the button that had the
    // key takes this one's old key instead, and the footer says so.
    std::string cambiado;
    for (std::size_t j = 0; j < controles.size(); ++j) {
        if (j != i && controles[j] == nombre) {
            controles[j] = controles[i];
            cambiado = rellenar_texto(textos.tecla_cambiada,
                                      {j < textos.botones_ds.size() ? textos.botones_ds[j] : claves_ds()[j], controles[j]});
        }
    }
    controles[i] = nombre;
    guardar();
    if (!cambiado.empty() && aviso.empty()) {
        aviso = cambiado;
        aviso_frames = 180;
    }
    return true;
}

void Lanzador::restablecer_controles() {
    controles = teclas_defecto();
    guardar();
}

}  // namespace lanz
