// Program entry. The launcher is a GUI program (WIN32 subsystem on Windows,
// where the MinGW runtime still enters through main) that reads no command
// line: the entry hands control to SDL's application runner with an empty
// argument list.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "principal.hpp"

extern "C" int SDL_main(int, char**) { return lanz::principal(); }

int main() { return SDL_RunApp(0, nullptr, SDL_main, nullptr); }
