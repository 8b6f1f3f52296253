// imagen_nds: makes a Nintendo DS cartridge image from a folder, lists the
// files of an image, and takes one file out of it.
//
// Exit status: 0 done, 1 the work failed (file missing, unreadable, not in the
// image), 2 wrong command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archivo.hpp"
#include "constructor_nds.hpp"
#include "nds.hpp"
#include "rom.hpp"

namespace fs = std::filesystem;
using namespace kv::constructor;

namespace {

constexpr const char* kUso =
    "Usage:\n"
    "  imagen_nds crear CARPETA SALIDA [--codigo CODE] [--datos-primero]\n"
    "      every file under CARPETA becomes the file of the same path in the image\n"
    "      SALIDA (game code CODE, four characters; KVRQ when not given)\n"
    "  imagen_nds listar IMAGEN\n"
    "      every file of the image, one per line: ROM path, a tab, size in bytes\n"
    "      (-1 when its allocation entry ends before it starts)\n"
    "  imagen_nds extraer IMAGEN RUTA SALIDA\n"
    "      writes the file at ROM path RUTA (for example /data_qx/font/FONT12T.NFTR) to SALIDA\n";

int uso(const char* problema) {
    std::fprintf(stderr, "imagen_nds: %s\n%s", problema, kUso);
    return 2;
}

int falla(const std::string& mensaje) {
    std::fprintf(stderr, "imagen_nds: %s\n", mensaje.c_str());
    return 1;
}

bool escribir(const fs::path& salida, const kv::Bytes& datos) {
    std::ofstream f(salida, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
    return static_cast<bool>(f.flush());
}

int crear(const std::vector<std::string>& args) {
    OpcionesNds opciones;
    std::vector<std::string> posicionales;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--codigo") {
            if (i + 1 == args.size()) return uso("--codigo needs a value");
            opciones.codigo = args[++i];
            if (opciones.codigo.size() != 4) return uso("the game code must be four characters");
        } else if (args[i] == "--datos-primero") {
            opciones.datos_primero = true;
        } else if (args[i].rfind("--", 0) == 0) {
            return uso(("unknown option " + args[i]).c_str());
        } else {
            posicionales.push_back(args[i]);
        }
    }
    if (posicionales.size() != 2) return uso("crear takes a folder and an output file");
    const fs::path carpeta = posicionales[0];
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) return falla("not a folder: " + carpeta.string());

    std::vector<ArchivoNds> archivos;
    for (fs::recursive_directory_iterator it(carpeta, fs::directory_options::follow_directory_symlink, ec), fin;
         !ec && it != fin; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto datos = kv::leer_archivo(it->path(), kv::kLimiteImagen);
        if (!datos) return falla("cannot read " + it->path().string());
        archivos.push_back({"/" + fs::relative(it->path(), carpeta).generic_string(), std::move(*datos)});
    }
    if (ec) return falla("cannot walk " + carpeta.string() + ": " + ec.message());

    try {
        const ImagenNds imagen = construir_nds(archivos, opciones);
        if (!escribir(posicionales[1], imagen.bytes)) return falla("cannot write " + posicionales[1]);
    } catch (const std::invalid_argument& e) {
        return falla(e.what());
    }
    return 0;
}

int listar(const std::vector<std::string>& args) {
    if (args.size() != 1) return uso("listar takes one image");
    // Listing needs only the header and the tables, the part Rom keeps.
    lanz::Rom rom;
    if (!rom.abrir(args[0])) return falla("not a readable cartridge image: " + args[0]);
    for (const kv::nds::EntradaNds& e : kv::nds::listar(rom.cabeza)) {
        const long long tam = e.fin >= e.inicio ? static_cast<long long>(e.fin - e.inicio) : -1;
        std::printf("%s\t%lld\n", e.ruta.c_str(), tam);
    }
    return 0;
}

int extraer(const std::vector<std::string>& args) {
    if (args.size() != 3) return uso("extraer takes an image, a ROM path and an output file");
    if (args[1].empty() || args[1][0] != '/') return uso("the ROM path must begin with '/'");
    lanz::Rom rom;
    if (!rom.abrir(args[0])) return falla("not a readable cartridge image: " + args[0]);
    kv::Bytes datos;
    if (!rom.archivo(args[1], datos)) return falla("no readable file " + args[1] + " in " + args[0]);
    if (!escribir(args[2], datos)) return falla("cannot write " + args[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return uso("no command given");
    const std::string verbo = argv[1];
    if (verbo == "-h" || verbo == "--help" || verbo == "ayuda") {
        std::fputs(kUso, stdout);
        return 0;
    }
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (verbo == "crear") return crear(args);
    if (verbo == "listar") return listar(args);
    if (verbo == "extraer") return extraer(args);
    return uso(("unknown command " + verbo).c_str());
}
