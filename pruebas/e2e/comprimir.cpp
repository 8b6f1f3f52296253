// comprimir SALIDA CARPETA: packs CARPETA's contents (not the folder itself)
// into the archive SALIDA, whose extension picks the format (.zip, .7z,
// .tar.xz, .tar): how the end-to-end tests make the mods they install.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "archivo_comprimido.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::cerr << "uso: comprimir SALIDA CARPETA\n";
        return 2;
    }
    const std::string salida = argv[1];
    const fs::path carpeta = argv[2];
    std::vector<prueba::EntradaArchivo> entradas;
    std::vector<fs::path> rutas;
    for (const auto& e : fs::recursive_directory_iterator(carpeta)) rutas.push_back(e.path());
    std::sort(rutas.begin(), rutas.end());
    for (const fs::path& ruta : rutas) {
        prueba::EntradaArchivo e;
        e.ruta = ruta.lexically_relative(carpeta).generic_string();
        if (fs::is_directory(ruta)) {
            e.tipo = prueba::EntradaArchivo::carpeta;
            e.ruta += '/';
        } else {
            std::ifstream f(ruta, std::ios::binary);
            e.datos.assign(std::istreambuf_iterator<char>(f), {});
        }
        entradas.push_back(std::move(e));
    }
    const auto termina = [&](const std::string& fin) { return salida.ends_with(fin); };
    const std::string formato = termina(".zip") ? "zip" : termina(".7z") ? "7z" : termina(".tar.xz") ? "tar.xz" : "tar";
    std::ofstream(salida, std::ios::binary) << prueba::hacer_archivo(formato, entradas);
    return 0;
}
