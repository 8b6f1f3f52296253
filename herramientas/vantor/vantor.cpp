// vantor: a stand-in for the emulator runner. It keeps the runner's side of
// the bargain with the launcher and nothing of the emulation: it takes the
// launcher's command line, runs in the data folder, reports what it was
// handed, writes to its standard output and error (the session log), and
// can hand the game over to a successor through "reinicio.pid" the way a
// restarting runner does. Tests and the demo installation use it.
//
// At boot it does what the real runner does with the mods library: loads
// kv1_mods by its file name through the library search path the session
// set, binds every export by name (a missing one is reported and the library
// left unused), reads the whole image named by --rom and lets
// kv1_mods_componer_v1 compose the active mods into it, printing the
// library's log lines on its standard output.
//
// Every argument not listed here is the real runner's and only reported
// (--rom is also read):
//   --volcar-rom RUTA       write the composed image to RUTA
//   --vantor-espera MS      stay MS milliseconds before ending
//   --vantor-jugable        play: a window with the DS's two screens laid out
//                           and sized as kv1_menu.cfg says, 60 frames
//                           a second against the simulated DS memory (a demo
//                           roster), the frame and overlay exports driven like
//                           the real runner does, the keys of controles.cfg, the
//                           mouse as the touch screen, T toggling the overlay,
//                           Escape or closing the window ending the game; the
//                           memory is then written to "memoria_ds.bin"
//   --vantor-reinicios N    restart N times in a chain (each successor gets N-1)
//   --vantor-aviso MODO     how a successor is announced in reinicio.pid:
//                             antes      written before this process ends (default)
//                             tras=MS    written MS ms after this process has ended
//                             terminado  the successor ends at once and is named after it has
//   --vantor-nombrar ID     name process ID in reinicio.pid before ending (a
//                           broken runner: ID need not be a runner at all)
// Passed by a runner to its successor only:
//   --vantor-padre ID --vantor-anunciar-tras MS
//                           outlive process ID, wait MS, then announce ourselves
//
// Report: "vantor_informe.txt" in the working folder, one block per process,
// appended:
//   [vantor PID]
//   arg TEXT                one line per argument, the program first
//   cwd FOLDER
//   env NAME=VALUE          (or just "env NAME" when unset)
//   kv1_mods FILE           the library loaded (or "kv1_mods no FILE: WHY")
//   falta EXPORT            one line per export the library lacks
// and "fin PID" when the process ends.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "archivo.hpp"
#include "kv1_mods.h"
#include "mods.hpp"
#include "plataforma.hpp"
#ifdef KV_VANTOR_JUGABLE
#include "jugable.hpp"
#endif

namespace {

namespace fs = std::filesystem;
namespace pl = kv::plataforma;

constexpr const char* kInforme = "vantor_informe.txt";
constexpr const char* kPeticion = "reinicio.pid";
constexpr const char* kVariables[] = {"NDS_FAST_CARD", "KV1_IDIOMAS_DIR", "KV1_MODS_DIR", "KV1_VSYNC",
                                      "KV1_WIFI_PEERS", "KV1_SIN_MODS", "PATH", "LD_LIBRARY_PATH"};

struct Opciones {
    unsigned espera = 0;
    bool jugable = false;
    int reinicios = 0;
    std::string aviso = "antes";
    unsigned long padre = 0;
    long anunciar_tras = -1;
    unsigned long nombrar = 0;
    std::string rom;         // the runner's --rom, also handed on
    std::string volcar_rom;  // handed on too: a successor composes again
    std::vector<std::string> del_runner;  // everything that is not ours, in order
};

// Arguments as UTF-8, the program first.
using Args = std::vector<std::string>;

Opciones leer_opciones(const Args& args) {
    Opciones o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool con_valor = i + 1 < args.size();
        auto valor = [&] { return args[++i].c_str(); };
        if (a == "--vantor-espera" && con_valor) o.espera = static_cast<unsigned>(std::strtoul(valor(), nullptr, 10));
        else if (a == "--vantor-jugable") o.jugable = true;
        else if (a == "--vantor-reinicios" && con_valor) o.reinicios = std::atoi(valor());
        else if (a == "--vantor-aviso" && con_valor) o.aviso = valor();
        else if (a == "--vantor-padre" && con_valor) o.padre = std::strtoul(valor(), nullptr, 10);
        else if (a == "--vantor-anunciar-tras" && con_valor) o.anunciar_tras = std::atol(valor());
        else if (a == "--vantor-nombrar" && con_valor) o.nombrar = std::strtoul(valor(), nullptr, 10);
        else {
            if ((a == "--rom" || a == "--volcar-rom") && con_valor) (a == "--rom" ? o.rom : o.volcar_rom) = args[i + 1];
            o.del_runner.push_back(a);
        }
    }
    return o;
}

void anotar(const std::string& texto) {
    // One write per call, so blocks of a runner and its successor never mix.
    std::ofstream(kInforme, std::ios::binary | std::ios::app) << texto << std::flush;
}

void informar(const Args& args) {
    std::string t = "[vantor " + std::to_string(pl::id_propio()) + "]\n";
    for (const std::string& a : args) t += "arg " + a + "\n";
    std::error_code ec;
    t += "cwd " + pl::texto_utf8(fs::current_path(ec)) + "\n";
    for (const char* nombre : kVariables) {
        const auto valor = pl::leer_entorno(nombre);
        t += std::string("env ") + nombre + (valor ? "=" + *valor : "") + "\n";
    }
    anotar(t);
}

// Names `id` as the successor in reinicio.pid. A request the launcher has
// not taken yet is waited out (for a while), never overwritten: the
// launcher would skip a runner of the chain.
void anunciar(unsigned long id) {
    std::error_code ec;
    for (int i = 0; i < 250 && fs::exists(kPeticion, ec); ++i) pl::dormir_ms(20);
    // Whole (rename), not durable: forcing it to disk would only delay it.
    const fs::path temporal = std::string(kPeticion) + ".tmp";
    std::ofstream(temporal, std::ios::binary) << id << std::flush;
    fs::rename(temporal, kPeticion, ec);
}

// Starts the next runner of the chain and announces it as asked.
void reiniciar(const Opciones& o, const std::string& programa) {
    std::error_code ec;
    std::vector<std::string> args{pl::texto_utf8(fs::absolute(pl::ruta_utf8(programa), ec))};
    args.insert(args.end(), o.del_runner.begin(), o.del_runner.end());
    const bool terminado = o.aviso == "terminado";
    const bool tras = o.aviso.rfind("tras=", 0) == 0;
    for (std::string extra : {std::string("--vantor-reinicios"), std::to_string(terminado ? 0 : o.reinicios - 1),
                              std::string("--vantor-aviso"), o.aviso, std::string("--vantor-espera"),
                              std::to_string(o.espera)})
        args.push_back(std::move(extra));
    if (tras) {
        for (std::string extra : {std::string("--vantor-padre"), std::to_string(pl::id_propio()),
                                  std::string("--vantor-anunciar-tras"), o.aviso.substr(5)})
            args.push_back(std::move(extra));
    }
    pl::Proceso sucesor = pl::iniciar(pl::unir_linea(args), {}, nullptr);
    if (sucesor.id == 0) {
        std::fprintf(stderr, "vantor: no puedo iniciar el sucesor\n");
        return;
    }
    const unsigned long id = sucesor.id;
    if (tras) {
        // Stay until the successor runs and watches us, so its delay counts
        // from our real end and not from its own (possibly slow) start-up.
        const fs::path listo = "vantor_listo_" + std::to_string(id);
        for (int i = 0; i < 500 && !fs::exists(listo, ec); ++i) pl::dormir_ms(20);
        fs::remove(listo, ec);
    }
    if (terminado) {
        pl::esperar(sucesor);
        anunciar(id);
    } else if (!tras) {
        anunciar(id);
    }
    // With "tras" the successor announces itself once we are gone.
}

template <typename F>
bool enlazar(void* biblioteca, const char* nombre, F& destino, std::string& faltan) {
    destino = reinterpret_cast<F>(pl::buscar_simbolo(biblioteca, nombre));
    if (!destino) faltan += std::string("falta ") + nombre + "\n";
    return destino != nullptr;
}

// The library with all its exports, or nothing.
std::optional<Mods> cargar_mods() {
    const std::string nombre = pl::nombre_de_biblioteca("kv1_mods");
    std::string error;
    void* b = pl::cargar_biblioteca(nombre, error);
    if (!b) {
        anotar("kv1_mods no " + nombre + ": " + error + "\n");
        std::printf("vantor: no puedo cargar %s (%s); sin mods\n", nombre.c_str(), error.c_str());
        return std::nullopt;
    }
    Mods m;
    std::string faltan;
    bool completa = true;
#define KV_ENLAZAR(nombre, tipo) completa &= enlazar(b, #nombre, m.nombre, faltan);
    KV1_MODS_EXPORTACIONES(KV_ENLAZAR)
#undef KV_ENLAZAR
    anotar("kv1_mods " + nombre + "\n" + faltan);
    if (!completa) {
        std::printf("vantor: %s no tiene todas sus exportaciones; sin mods\n", nombre.c_str());
        return std::nullopt;
    }
    std::printf("vantor: %s cargada\n", nombre.c_str());
    return m;
}

// The image the game boots from; grown by the library as it needs, and kept
// for the whole run.
kv::Bytes g_imagen;

std::uint8_t* datos_imagen(void*) { return g_imagen.data(); }
std::uint64_t tamano_imagen(void*) { return g_imagen.size(); }
int redimensionar_imagen(void*, std::uint64_t tamano) {
    try {
        if (tamano > g_imagen.size()) g_imagen.resize(tamano);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
void linea_de_mods(const char* linea) {
    std::printf("%s\n", linea);
    std::fflush(stdout);
}

void componer(const Mods& m, const Opciones& o) {
    auto imagen = kv::leer_archivo(pl::ruta_utf8(o.rom), kv::kLimiteImagen);
    if (o.rom.empty() || !imagen) {
        std::printf("vantor: no puedo leer la imagen '%s'\n", o.rom.c_str());
        return;
    }
    g_imagen = std::move(*imagen);
    static const HostRom rom{KV1_HOSTROM_VERSION, nullptr, &datos_imagen, &tamano_imagen, &redimensionar_imagen,
                             &linea_de_mods};
    m.kv1_mods_componer_v1(&rom);
    std::printf("vantor: imagen de %zu bytes, %u trucos\n", g_imagen.size(), static_cast<unsigned>(m.kv1_mods_trucos_v1()));
    if (!o.volcar_rom.empty()) {
        std::ofstream f(pl::ruta_utf8(o.volcar_rom), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(g_imagen.data()), static_cast<std::streamsize>(g_imagen.size()));
        if (!f.flush()) std::printf("vantor: no puedo escribir '%s'\n", o.volcar_rom.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = pl::argumentos(argc, argv);
    const Opciones o = leer_opciones(args);
    informar(args);
    std::printf("vantor %lu: %zu argumentos\n", pl::id_propio(), args.size() - 1);
    std::fflush(stdout);
    std::fprintf(stderr, "vantor %lu: salida de errores\n", pl::id_propio());

    if (o.anunciar_tras >= 0) {
        std::ofstream("vantor_listo_" + std::to_string(pl::id_propio())) << "listo\n";
        pl::esperar_id(o.padre);
        pl::dormir_ms(static_cast<unsigned>(o.anunciar_tras));
        anunciar(pl::id_propio());
    }

    const auto mods = cargar_mods();
    if (mods) componer(*mods, o);
    std::fflush(stdout);

    // The emulation proper (booting the image, the frame loop) would run
    // here.
    bool jugado = false;
#ifdef KV_VANTOR_JUGABLE
    if (o.jugable) jugado = vantor::jugar(mods ? &*mods : nullptr);
#else
    if (o.jugable) std::printf("vantor: construido sin ventana; no se puede jugar\n");
#endif
    if (!jugado) pl::dormir_ms(o.espera);

    if (o.reinicios > 0) reiniciar(o, args[0]);
    if (o.nombrar != 0) anunciar(o.nombrar);
    anotar("fin " + std::to_string(pl::id_propio()) + "\n");
    std::printf("vantor %lu: fin\n", pl::id_propio());
    return 0;
}
