// A fresh folder per test, removed afterwards, with small file helpers. Its
// name ends in letters beyond ASCII, as a player's Windows user folder may
// ("C:\\Users\\José Núñez\\..."): every test that touches files goes through
// the same UTF-8/UTF-16 crossing as the programs do.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "plataforma.hpp"

namespace prueba {

class CarpetaTemporal {
public:
    CarpetaTemporal() {
        std::random_device azar;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string nombre = info ? std::string(info->test_suite_name()) + "_" + info->name() : "prueba";
        for (char& c : nombre)
            if (c == '/' || c == '\\') c = '_';
        ruta_ = std::filesystem::temp_directory_path() / ("kv_" + nombre + "_" + std::to_string(azar()));
        ruta_ += std::u8string_view(u8" José Núñez");
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaTemporal() {
        std::error_code ec;
        std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::filesystem::path& ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return ruta_ / p; }

    // Writes `contenido` byte for byte, creating missing folders.
    std::filesystem::path escribir(const std::filesystem::path& relativa, const std::string& contenido) const {
        auto destino = ruta_ / relativa;
        std::filesystem::create_directories(destino.parent_path());
        std::ofstream(destino, std::ios::binary) << contenido;
        return destino;
    }

    std::string leer(const std::filesystem::path& relativa) const {
        std::ifstream f(ruta_ / relativa, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // The file as text, with the platform's line endings read back as "\n",
    // for comparing written contents on every platform.
    std::string leer_texto(const std::filesystem::path& relativa) const {
        std::string texto = leer(relativa), limpio;
        for (std::size_t i = 0; i < texto.size(); ++i)
            if (!(texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')) limpio += texto[i];
        return limpio;
    }

private:
    std::filesystem::path ruta_;
};

}  // namespace prueba

namespace prueba {

// A folder inside `base` whose path passes 300 characters (past Windows'
// old 260-character limit), made with the platform's long-path form, and a
// file written there the same way.
inline std::filesystem::path carpeta_larga(const std::filesystem::path& base) {
    std::filesystem::path p = base;
    while (p.native().size() < 300) p /= "carpeta con un nombre largo de verdad";
    std::filesystem::create_directories(kv::plataforma::larga(p));
    return p;
}
inline void escribir_largo(const std::filesystem::path& ruta, const std::string& contenido) {
    std::filesystem::create_directories(kv::plataforma::larga(ruta.parent_path()));
    std::ofstream(kv::plataforma::larga(ruta), std::ios::binary) << contenido;
}

}  // namespace prueba
