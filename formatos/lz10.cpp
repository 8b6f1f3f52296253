// Stream layout:
//
// | Offset | Size | Field                                              |
// |--------|------|----------------------------------------------------|
// | 0      | 1    | type, 0x10                                         |
// | 1      | 3    | unpacked size, 24-bit                              |
// | 4      | rest | groups: one flag byte, then 8 items                |
//
// Flag bits are read from the most significant; a clear bit is one literal
// byte, a set bit a two-byte reference b0 b1: (b0 >> 4) + 3 bytes copied from
// ((b0 & 0x0F) << 8 | b1) + 1 bytes back in the output. A copy may overlap
// the bytes it writes (distance 1 repeats the last byte).
#include "lz10.hpp"

#include <algorithm>

namespace kv {

kv::Bytes lz10(kv::Vista datos, std::size_t maximo) {
    kv::Bytes salida;
    if (datos.size() <= 3 || datos[0] != 0x10) return salida;
    const std::size_t tamano = std::min<std::size_t>(kv::u24(datos, 1), maximo);
    salida.reserve(tamano + 17);
    std::size_t pos = 4;
    while (salida.size() < tamano && pos < datos.size()) {
        const std::uint8_t banderas = datos[pos++];
        for (int bit = 7; bit >= 0 && salida.size() < tamano && pos < datos.size(); --bit) {
            if (!(banderas >> bit & 1)) {
                salida.push_back(datos[pos++]);
                continue;
            }
            if (pos + 1 >= datos.size()) return salida;
            const std::uint8_t b0 = datos[pos], b1 = datos[pos + 1];
            pos += 2;
            const std::size_t distancia = (static_cast<std::size_t>(b0 & 0x0F) << 8 | b1) + 1;
            if (distancia > salida.size()) return salida;
            const std::size_t cuantos = (b0 >> 4) + 3;
            for (std::size_t i = 0; i < cuantos; ++i) salida.push_back(salida[salida.size() - distancia]);
        }
    }
    return salida;
}

}  // namespace kv
