#include "constructor_lz10.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kv::constructor {

Bytes comprimir_lz10(Vista datos, bool solo_literales) {
    datos = datos.first(std::min<std::size_t>(datos.size(), 0xFFFFFF));
    Bytes salida = {0x10};
    salida.push_back(static_cast<std::uint8_t>(datos.size()));
    salida.push_back(static_cast<std::uint8_t>(datos.size() >> 8));
    salida.push_back(static_cast<std::uint8_t>(datos.size() >> 16));
    // Earlier positions by their first three bytes, most recent last.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> vistos;
    const auto clave = [&](std::size_t p) {
        return static_cast<std::uint32_t>(datos[p] | datos[p + 1] << 8 | datos[p + 2] << 16);
    };
    const auto recordar = [&](std::size_t p) {
        if (p + 3 <= datos.size()) vistos[clave(p)].push_back(p);
    };
    std::size_t pos = 0, banderas = 0;
    int bit = 8;
    while (pos < datos.size()) {
        if (bit == 8) {
            banderas = salida.size();
            salida.push_back(0);
            bit = 0;
        }
        std::size_t mejor = 0, distancia = 0;
        if (!solo_literales && pos + 3 <= datos.size()) {
            const auto it = vistos.find(clave(pos));
            if (it != vistos.end()) {
                int probados = 0;
                for (auto c = it->second.rbegin(); c != it->second.rend() && pos - *c <= 4096 && probados < 256;
                     ++c, ++probados) {
                    std::size_t n = 0;
                    while (n < 18 && pos + n < datos.size() && datos[*c + n] == datos[pos + n]) ++n;
                    if (n > mejor) {
                        mejor = n;
                        distancia = pos - *c;
                    }
                }
            }
        }
        if (mejor >= 3) {
            salida[banderas] |= static_cast<std::uint8_t>(0x80 >> bit);
            const std::size_t d = distancia - 1;
            salida.push_back(static_cast<std::uint8_t>((mejor - 3) << 4 | d >> 8));
            salida.push_back(static_cast<std::uint8_t>(d));
        } else {
            mejor = 1;
            salida.push_back(datos[pos]);
        }
        for (std::size_t i = 0; i < mejor; ++i) recordar(pos + i);
        pos += mejor;
        ++bit;
    }
    return salida;
}

}  // namespace kv::constructor
