// Listing folders whose entries come from players and mod authors.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kv {

// The names of the folders inside `carpeta` (a link to a folder counts), in
// the order the listing gives them. A missing or unreadable folder gives
// none; a name the platform's narrow text cannot hold is skipped rather than
// ending the program.
inline std::vector<std::string> subcarpetas(const std::filesystem::path& carpeta) {
    std::vector<std::string> nombres;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::error_code ec_tipo;
        if (!std::filesystem::is_directory(it->path(), ec_tipo)) continue;
        try {
            nombres.push_back(it->path().filename().string());
        } catch (const std::exception&) {
        }
    }
    return nombres;
}

}  // namespace kv
