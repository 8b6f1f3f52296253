// What the tools that draw into PNG files share: their command-line errors,
// numbers on the command line, and writing the picture.
#pragma once

#include <png.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kv::png_comun {

// The problem and the usage text on stderr; status 2 (wrong command line).
inline int uso(const char* herramienta, const std::string& problema, const char* texto_uso) {
    std::fprintf(stderr, "%s: %s\n%s", herramienta, problema.c_str(), texto_uso);
    return 2;
}

// The first argument: "--help" or "-h" prints the usage (status 0), an
// output file goes into `salida` (-1: go on), anything else is status 2.
inline int ayuda_o_salida(int argc, char** argv, const char* herramienta, const char* texto_uso, std::string& salida) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(texto_uso, stdout);
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') return uso(herramienta, "no output file", texto_uso);
    salida = argv[1];
    return -1;
}

inline bool entero(std::string_view texto, int& valor) {
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc() && fin == texto.data() + texto.size();
}

// `rgb` holds ancho × alto pixels of three bytes, row by row. On failure the
// reason goes to stderr.
inline bool escribir(const char* herramienta, const std::string& ruta, int ancho, int alto,
                     const std::vector<png_byte>& rgb) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(ancho);
    png.height = static_cast<png_uint_32>(alto);
    png.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&png, ruta.c_str(), 0, rgb.data(), 0, nullptr)) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", herramienta, ruta.c_str(), png.message);
    return false;
}

}  // namespace kv::png_comun
