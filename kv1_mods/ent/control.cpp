#include "control.hpp"

#include <algorithm>
#include <climits>

#include "datos.hpp"
#include "estado.hpp"
#include "pantalla.hpp"
#include "pantallas.hpp"
#include "plataforma.hpp"
#include "reglas.hpp"

namespace ent {

bool abierto = false;
int fila = 2;
std::uint16_t prev = 0;
std::uint16_t mantenidos = 0;
int rep_cont = 0;
bool toque_previo = false;
int tq_x = 0, tq_y = 0;
int tq_fila = -1;
int tq_dir = 1;

namespace {

// DS key bits.
constexpr std::uint16_t kA = 1u << 0, kB = 1u << 1, kDerecha = 1u << 4, kIzquierda = 1u << 5, kArriba = 1u << 6,
                        kAbajo = 1u << 7, kR = 1u << 8, kL = 1u << 9;
constexpr std::uint16_t kDirecciones = kDerecha | kIzquierda | kArriba | kAbajo;

constexpr int kFilas = 9;

// Screen regions of the training screen (inclusive bounds).
int arriba_fila(int r) { return 39 + 12 * r; }
bool en_fila(int y, int r) { return y >= arriba_fila(r) && y <= arriba_fila(r) + 11; }
bool en_flecha(int x, int dir) { return dir < 0 ? x >= 12 && x <= 23 : x >= 58 && x <= 69; }
bool dentro(int x, const int boton[2]) { return x >= boton[0] && x < boton[0] + boton[1]; }

void subir_fila() { fila = (fila + kFilas - 1) % kFilas; }
void bajar_fila() { fila = (fila + 1) % kFilas; }

// The frames of a hold, held at the top rather than overflowing.
int contar() {
    if (rep_cont < INT_MAX) ++rep_cont;
    return rep_cont;
}

void aceptar() {
    aplicar(jug);
    aviso_t = 120;
}

void empezar_retencion(int r, int dir) {
    tq_fila = r;
    tq_dir = dir;
}

}  // namespace

void reiniciar_control() {
    abierto = false;
    fila = 2;
    prev = mantenidos = 0;
    rep_cont = 0;
    toque_previo = false;
    tq_x = tq_y = 0;
    tq_fila = -1;
    tq_dir = 1;
}

bool utilizable() { return !kv1::g_fondo_abajo.empty() && kv1::g_mem != nullptr; }

void abrir() {
    abierto = true;
    cargar_lista();
    if (std::find(lista.begin(), lista.end(), jug) == lista.end()) jug = lista.front();
    std::fill(std::begin(asig), std::end(asig), 0);
    fila = 2;
    prev = kSinTeclas;
}

void cerrar() { abierto = false; }

void alternar() {
    if (!utilizable()) return;
    if (abierto) cerrar();
    else abrir();
}

bool disponible() {
    static const bool tecla_t = [] {
        const auto valor = kv::plataforma::leer_entorno("KV1_TECLA_T");
        return valor && !valor->empty() && (*valor)[0] == '1';
    }();
    return tecla_t && !kv1::g_fondo_abajo.empty();
}

void teclas(std::uint32_t mascara_32) {
    const auto mascara = static_cast<std::uint16_t>(mascara_32);
    // A mask of all ones says the runner has no key state this frame: it
    // presses nothing (taken as keys it would press B, A, R and L at once),
    // but it is remembered, so keys held across it are not new afterwards.
    const bool sin_estado = mascara == kSinTeclas;
    if (!abierto) {
        prev = mascara;
        mantenidos = 0;
        return;
    }
    const std::uint16_t nuevas = sin_estado ? 0 : static_cast<std::uint16_t>(mascara & ~prev);
    prev = mascara;
    mantenidos = sin_estado ? 0 : mascara;
    if (nuevas & kDirecciones) rep_cont = 0;
    if (nuevas & kArriba) subir_fila();
    if (nuevas & kAbajo) bajar_fila();
    if (nuevas & kDerecha) accion(fila, +1);
    if (nuevas & kIzquierda) accion(fila, -1);
    if (nuevas & kR) cambiar_jugador(+1);
    if (nuevas & kL) cambiar_jugador(-1);
    if (nuevas & kA) aceptar();
    if (nuevas & kB) cerrar();
}

void toque(int x, int y, bool pulsado) {
    const bool antes = toque_previo;
    toque_previo = pulsado;
    tq_x = x;
    tq_y = y;
    if (!pulsado) {
        // The runner reports the screen every frame: only the end of a touch
        // ends a hold, or held keys would never get to repeat.
        if (antes || tq_fila >= 0) {
            tq_fila = -1;
            rep_cont = 0;
        }
        return;
    }
    if (antes || !abierto) return;  // only the first frame of a touch acts
    rep_cont = 0;
    for (int r = 0; r < kFilas; ++r) {
        if (!en_fila(y, r)) continue;
        fila = r;
        if (en_flecha(x, -1)) {
            accion(r, -1);
            empezar_retencion(r, -1);
        } else if (en_flecha(x, +1)) {
            accion(r, +1);
            empezar_retencion(r, +1);
        }
        return;
    }
    if (y >= 162 && y <= 173) {
        if (dentro(x, g_boton_a)) aceptar();
        else if (dentro(x, g_boton_b)) cerrar();
    } else if (y >= 174 && y <= 186 && x >= 150 && x <= 170) {
        cambiar_jugador(-1);
    } else if ((y >= 174 && y <= 186 && x >= 236 && x <= 254) || (y >= 4 && y <= 28 && x >= 6 && x <= 120)) {
        cambiar_jugador(+1);
    }
}

void tic() {
    if (tq_fila >= 0 && toque_previo) {
        // A touch held on an arrow repeats while it stays on that arrow;
        // keys wait meanwhile.
        if (en_fila(tq_y, tq_fila) && en_flecha(tq_x, tq_dir) && toca_repetir(contar()) && !kv::plataforma::ctrl_pulsado())
            accion(tq_fila, tq_dir);
        return;
    }
    if (!(mantenidos & kDirecciones)) {
        rep_cont = 0;
        return;
    }
    const int n = contar();
    if (!toca_repetir(n)) return;
    if ((mantenidos & (kDerecha | kIzquierda)) && !kv::plataforma::ctrl_pulsado()) accion(fila, (mantenidos & kDerecha) ? +1 : -1);
    if ((mantenidos & (kArriba | kAbajo)) && n % 6 == 0) {
        if (mantenidos & kArriba) subir_fila();
        else bajar_fila();
    }
}

bool dibujar(const std::uint32_t* arriba, int peticion, const std::uint32_t** salida_arriba,
             const std::uint32_t** salida_abajo) {
    if (!abierto || !utilizable()) return false;
    tic();
    dibujar_entrenamiento(fila);
    const bool ficha = peticion == 256 && !kv1::g_fondo_ficha.empty();
    if (ficha) dibujar_ficha(jug);
    if (salida_arriba) *salida_arriba = ficha ? buf_arriba : arriba;
    if (salida_abajo) *salida_abajo = buf;
    return true;
}

}  // namespace ent
