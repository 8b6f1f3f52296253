// Test helpers for the mods library: environment variables and the working
// folder set for one test and put back afterwards, and a log sink.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "estado.hpp"

namespace prueba {

class VariableTemporal {
public:
    VariableTemporal(const char* nombre, const std::optional<std::string>& valor) : nombre_(nombre) {
        if (const char* antes = ::getenv(nombre)) antes_ = antes;
        poner(nombre, valor);
    }
    ~VariableTemporal() { poner(nombre_, antes_); }
    VariableTemporal(const VariableTemporal&) = delete;
    VariableTemporal& operator=(const VariableTemporal&) = delete;

private:
    // Through the C runtime, which is where the library reads it (on Windows
    // an empty value removes the variable, which the library treats alike).
    static void poner(const char* nombre, const std::optional<std::string>& valor) {
#ifdef _WIN32
        ::_putenv_s(nombre, valor ? valor->c_str() : "");
#else
        if (valor) ::setenv(nombre, valor->c_str(), 1);
        else ::unsetenv(nombre);
#endif
    }

    const char* nombre_;
    std::optional<std::string> antes_;
};

class DirectorioActual {
public:
    explicit DirectorioActual(const std::filesystem::path& ruta) : antes_(std::filesystem::current_path()) {
        std::filesystem::current_path(ruta);
    }
    ~DirectorioActual() { std::filesystem::current_path(antes_); }
    DirectorioActual(const DirectorioActual&) = delete;
    DirectorioActual& operator=(const DirectorioActual&) = delete;

private:
    std::filesystem::path antes_;
};

// Collects the library's log lines while it lives.
class RegistroCapturado {
public:
    RegistroCapturado() {
        lineas().clear();
        kv1::g_log = &anotar;
    }
    ~RegistroCapturado() { kv1::g_log = nullptr; }
    RegistroCapturado(const RegistroCapturado&) = delete;
    RegistroCapturado& operator=(const RegistroCapturado&) = delete;

    static std::vector<std::string>& lineas() {
        static std::vector<std::string> todas;
        return todas;
    }

private:
    static void anotar(const char* linea) { lineas().emplace_back(linea); }
};

}  // namespace prueba
