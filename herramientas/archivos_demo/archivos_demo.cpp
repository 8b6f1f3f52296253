// archivos_demo: writes the game-format files of the demo installation that
// are made at build time rather than kept in the source tree: the game
// files the demo image holds and the overlay's pictures (into the folder
// the image is made from), and the two overlay backgrounds one demo mod
// carries.
//
// Exit status: 0 done, 1 a file could not be written, 2 wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "constructor_paquete.hpp"
#include "constructor_tablas.hpp"
#include "imagenes_demo.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUso =
    "Usage:\n"
    "  archivos_demo juego CARPETA\n"
    "      the demo's game files, by ROM path under CARPETA: the game tables the\n"
    "      training overlay reads (units, growth curves, items, techniques and their\n"
    "      names, technique grades), the scoreboard texts, the kit pictures, the three\n"
    "      script packages and the overlay's pictures (menu archive, portraits, list\n"
    "      icons, banners)\n"
    "  archivos_demo fondo SALIDA\n"
    "      a 256 x 192 training background, ARGB pixels as little-endian words\n"
    "  archivos_demo ficha SALIDA\n"
    "      the player card's background, in the same form\n";

bool escribir(const fs::path& ruta, const kv::Bytes& datos) {
    std::error_code ec;
    fs::create_directories(ruta.parent_path(), ec);
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
    if (f.flush()) return true;
    std::fprintf(stderr, "archivos_demo: cannot write %s\n", ruta.string().c_str());
    return false;
}

kv::Bytes bytes(std::string_view s) { return kv::Bytes(s.begin(), s.end()); }

// Pieces numbered from 1, each a short line of text naming itself.
kv::constructor::PaqueteNds guiones(std::string_view nombre, std::uint32_t cuantos) {
    std::map<std::uint32_t, kv::Bytes> piezas;
    for (std::uint32_t n = 1; n <= cuantos; ++n)
        piezas[n] = bytes(std::string(nombre) + " " + std::to_string(n) + ": guion original\n");
    return kv::constructor::construir_paquete(piezas);
}

int juego(const fs::path& carpeta) {
    bool bien = true;
    for (const auto& [ruta, datos] : kv::constructor::archivos_tablas(kv::constructor::tablas_demo()))
        bien &= escribir(carpeta / ruta.substr(1), datos);
    bien &= escribir(carpeta / "data_qx/logic/en/marcador.STR", bytes("Scoreboard: standard digits\n"));
    bien &= escribir(carpeta / "data_qx/pic2d/kit/uniformes.bin", kv::Bytes(512, 0x11));
    for (const auto& [ruta, nombre] : {std::pair{"data_qx/script/eve", "eve"}, std::pair{"data_qx/script/act", "act"},
                                       std::pair{"data_qx/script/en/evet", "evet"}}) {
        const auto p = guiones(nombre, 16);
        bien &= escribir(carpeta / (std::string(ruta) + ".pkh"), p.cabecera);
        bien &= escribir(carpeta / (std::string(ruta) + ".pkb"), p.cuerpo);
    }
    for (const auto& [ruta, datos] : kv::constructor::imagenes_demo(kv::constructor::demo_imagenes()))
        bien &= escribir(carpeta / ruta, datos);
    return bien ? 0 : 1;
}

int fondo(const fs::path& salida, const std::vector<std::uint32_t>& pixeles) {
    kv::Bytes bytes;
    for (std::uint32_t c : pixeles) kv::anadir_u32(bytes, c);
    return escribir(salida, bytes) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "juego") return juego(argv[2]);
    if (argc == 3 && std::string_view(argv[1]) == "fondo") return fondo(argv[2], kv::constructor::fondo_entrenamiento_demo());
    if (argc == 3 && std::string_view(argv[1]) == "ficha") return fondo(argv[2], kv::constructor::fondo_ficha_demo());
    std::fprintf(stderr, "%s", kUso);
    return 2;
}
