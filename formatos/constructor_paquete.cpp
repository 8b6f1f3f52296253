#include "constructor_paquete.hpp"

#include <algorithm>

namespace kv::constructor {

PaqueteNds construir_paquete(const std::map<std::uint32_t, Bytes>& piezas) {
    PaqueteNds p;
    p.cabecera.assign(48, 0);
    std::copy_n("PackNum", 7, p.cabecera.begin());
    std::uint32_t mayor = 0;
    for (const auto& [numero, bytes] : piezas) {
        p.cuerpo.resize((p.cuerpo.size() + 15) / 16 * 16, 0);
        anadir_u32(p.cabecera, numero);
        anadir_u32(p.cabecera, static_cast<std::uint32_t>(p.cuerpo.size()));
        anadir_u32(p.cabecera, static_cast<std::uint32_t>(bytes.size()));
        p.cuerpo.insert(p.cuerpo.end(), bytes.begin(), bytes.end());
        mayor = std::max(mayor, static_cast<std::uint32_t>(bytes.size()));
    }
    poner_u32(p.cabecera, 16, static_cast<std::uint32_t>(p.cabecera.size()));
    poner_u16(p.cabecera, 22, static_cast<std::uint16_t>(piezas.size()));
    poner_u32(p.cabecera, 28, mayor);
    return p;
}

}  // namespace kv::constructor
