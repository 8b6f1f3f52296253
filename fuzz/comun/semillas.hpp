// Seeds for a fuzz target's corpus: builder-made files written into the
// corpus folder (the first folder on the command line) when it is empty, so
// that a short bounded run starts from valid structures.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace fuzz {

inline void sembrar(int argc, char** argv, const std::vector<kv::Bytes>& semillas) {
    namespace fs = std::filesystem;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        std::error_code ec;
        const fs::path carpeta = argv[i];
        if (!fs::is_directory(carpeta, ec) || !fs::is_empty(carpeta, ec)) return;
        for (std::size_t k = 0; k < semillas.size(); ++k) {
            std::ofstream f(carpeta / ("semilla_" + std::to_string(k)), std::ios::binary);
            f.write(reinterpret_cast<const char*>(semillas[k].data()), static_cast<std::streamsize>(semillas[k].size()));
        }
        return;
    }
}

}  // namespace fuzz
