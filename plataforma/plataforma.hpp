// Everything this project asks of the operating system beyond the C++
// standard library goes through this header; posix.cpp and windows.cpp are
// its only two implementations, and nothing else in the tree may include a
// system header of either platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kv::plataforma {

// Line ending of written text files: what the platform's own editors expect.
#ifdef _WIN32
inline constexpr std::string_view fin_de_linea = "\r\n";
#else
inline constexpr std::string_view fin_de_linea = "\n";
#endif

// Replaces `destino` with `contenido` so that a crash at any moment leaves
// either the old file or the new one, never a torn mixture: the bytes go to
// a temporary file in the same folder, reach the disk, and the temporary is
// renamed over the destination. False (and the old file untouched) when any
// step fails.
bool escribir_atomico(const std::filesystem::path& destino, std::string_view contenido);

}  // namespace kv::plataforma
