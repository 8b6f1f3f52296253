#include "entrada.hpp"

namespace lanz {

int pulsar_tecla(Lanzador& L, SDL_Scancode codigo) {
    switch (codigo) {
        case SDL_SCANCODE_UP: return L.tecla(Tecla::Arriba);
        case SDL_SCANCODE_DOWN: return L.tecla(Tecla::Abajo);
        case SDL_SCANCODE_LEFT: return L.tecla(Tecla::Izquierda);
        case SDL_SCANCODE_RIGHT: return L.tecla(Tecla::Derecha);
        case SDL_SCANCODE_Z:
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_SPACE:
        case SDL_SCANCODE_KP_ENTER: return L.tecla(Tecla::Aceptar);
        case SDL_SCANCODE_X:
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_BACKSPACE: return L.tecla(Tecla::Volver);
        case SDL_SCANCODE_I:
        case SDL_SCANCODE_TAB: return L.tecla(Tecla::Info);
        default: return kNada;
    }
}

int pulsar_boton(Lanzador&, SDL_GamepadButton) { return kNada; }

void girar_rueda(Lanzador&, float) {}

}  // namespace lanz
