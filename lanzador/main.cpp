// Program entry. The launcher is a GUI program (WIN32 subsystem on Windows,
// where the MinGW runtime still enters through main). Its arguments are
// archives or folders to install as mods: what Windows passes when one is
// dropped on the program or opened with it. They are read here, as UTF-8
// from the wide command line on Windows, before SDL's application runner
// takes over.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include <string>
#include <vector>

#include "plataforma.hpp"
#include "principal.hpp"

namespace {
std::vector<std::string> argumentos;
}

extern "C" int SDL_main(int, char**) { return lanz::principal(argumentos); }

int main(int argc, char** argv) {
    argumentos = kv::plataforma::argumentos(argc, argv);
    if (!argumentos.empty()) argumentos.erase(argumentos.begin());  // the program itself
    return SDL_RunApp(0, nullptr, SDL_main, nullptr);
}
