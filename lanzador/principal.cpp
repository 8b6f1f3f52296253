#include "principal.hpp"

#include <SDL3/SDL.h>

#include <filesystem>
#include <system_error>

#include "entrada.hpp"
#include "lanzador.hpp"
#include "rom.hpp"
#include "rutas.hpp"
#include "sesion.hpp"

namespace lanz {

namespace {

std::filesystem::path carpeta_base() {
    if (const char* base = SDL_GetBasePath()) return std::filesystem::path(base);
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

struct Ventana {
    SDL_Window* ventana = nullptr;
    SDL_Renderer* render = nullptr;
    SDL_Texture* textura = nullptr;
    SDL_Gamepad* mando = nullptr;
};

// Runs one game session with the window out of the way, and makes sure
// nothing typed or clicked while the game ran reaches the menu.
void sesion(Ventana& v, const Rutas& rutas, Lanzador& L, bool en_red, bool sin_mods) {
    L.guardar();
    SDL_HideWindow(v.ventana);
    SDL_PumpEvents();
    jugar(rutas, L, en_red, sin_mods);
    SDL_ShowWindow(v.ventana);
    SDL_RaiseWindow(v.ventana);
    SDL_FlushEvents(0, 0xFFFF);
}

// A frame coordinate truncated toward zero. Far-off values (a window shrunk to
// nothing can give huge or undefined ones) become a point off the frame
// instead of an out-of-range conversion.
int truncar(float v) {
    if (!(v > -100000.0f && v < 100000.0f)) return -1;
    return static_cast<int>(v);
}

// Converts a mouse event to frame coordinates.
void coordenadas(SDL_Renderer* render, SDL_Event& e, int& x, int& y) {
    SDL_ConvertEventToRenderCoordinates(render, &e);
    if (e.type == SDL_EVENT_MOUSE_MOTION) {
        x = truncar(e.motion.x);
        y = truncar(e.motion.y);
    } else {
        x = truncar(e.button.x);
        y = truncar(e.button.y);
    }
}

// Dispatches one event; returns the action result it produced.
int despachar(Ventana& v, Lanzador& L, SDL_Event& e, bool& sigue) {
    switch (e.type) {
        case SDL_EVENT_QUIT: sigue = false; return kNada;
        case SDL_EVENT_KEY_DOWN: return pulsar_tecla(L, e.key.scancode, e.key.mod);
        case SDL_EVENT_MOUSE_MOTION: {
            int x, y;
            coordenadas(v.render, e, x, y);
            L.raton(x, y);
            return kNada;
        }
        case SDL_EVENT_MOUSE_BUTTON_DOWN: {
            int x, y;
            coordenadas(v.render, e, x, y);
            if (e.button.button == SDL_BUTTON_LEFT) return L.clic(x, y, (SDL_GetModState() & SDL_KMOD_SHIFT) != 0);
            if (e.button.button == SDL_BUTTON_RIGHT) return L.clic_derecho(x, y);
            return kNada;
        }
        case SDL_EVENT_MOUSE_WHEEL: girar_rueda(L, e.wheel.y); return kNada;
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN: return pulsar_boton(L, static_cast<SDL_GamepadButton>(e.gbutton.button));
        case SDL_EVENT_GAMEPAD_ADDED:
            // The first gamepad stays the only one for the whole run.
            if (!v.mando) v.mando = SDL_OpenGamepad(e.gdevice.which);
            return kNada;
        default: return kNada;
    }
}

void cerrar(Ventana& v) {
    if (v.mando) SDL_CloseGamepad(v.mando);
    if (v.textura) SDL_DestroyTexture(v.textura);
    if (v.render) SDL_DestroyRenderer(v.render);
    if (v.ventana) SDL_DestroyWindow(v.ventana);
    SDL_Quit();
}

}  // namespace

int principal() {
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return 1;

    const Rutas rutas = leer_rutas(carpeta_base());
    Rom rom;
    rom.abrir(rutas.rom);  // without a readable image the menu runs without the game's font

    static Lanzador L;
    L.dir_datos = rutas.datos;
    L.dir_mods = rutas.mods;
    L.dir_idiomas = rutas.idiomas;
    std::error_code ec;
    std::filesystem::create_directories(rutas.datos, ec);
    L.iniciar(rom);

    Ventana v;
    v.ventana = SDL_CreateWindow("Kelvaro", 3 * kAncho, 3 * kAlto, SDL_WINDOW_RESIZABLE);
    if (v.ventana) v.render = SDL_CreateRenderer(v.ventana, nullptr);
    if (!v.ventana || !v.render) {
        cerrar(v);
        return 1;
    }
    SDL_SetRenderVSync(v.render, 1);
    SDL_SetRenderLogicalPresentation(v.render, kAncho, kAlto, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    v.textura = SDL_CreateTexture(v.render, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kAncho, kAlto);
    if (v.textura) SDL_SetTextureScaleMode(v.textura, SDL_SCALEMODE_NEAREST);

    for (bool sigue = true; sigue;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            const int accion = despachar(v, L, e, sigue);
            if (accion == kSalir) sigue = false;
            else if (accion == kJugar || accion == kJugarRed || accion == kJugarSinMods || accion == kJugarRedSinMods)
                sesion(v, rutas, L, accion == kJugarRed || accion == kJugarRedSinMods,
                       accion == kJugarSinMods || accion == kJugarRedSinMods);
        }
        L.dibujar();
        if (v.textura) SDL_UpdateTexture(v.textura, nullptr, L.pixeles.data(), kAncho * 4);
        SDL_SetRenderDrawColor(v.render, 0, 0, 0, 255);
        SDL_RenderClear(v.render);
        if (v.textura) SDL_RenderTexture(v.render, v.textura, nullptr, nullptr);
        SDL_RenderPresent(v.render);
    }

    cerrar(v);
    return 0;
}

}  // namespace lanz
