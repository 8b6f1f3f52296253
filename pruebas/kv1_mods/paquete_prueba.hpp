// Builds package headers (.pkh) for the merge tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bytes.hpp"

namespace prueba {

struct EntradaPaquete {
    std::uint32_t numero, offset, tamano;
    bool operator==(const EntradaPaquete&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const EntradaPaquete& e) {
    return o << "{" << e.numero << ", " << e.offset << ", " << e.tamano << "}";
}

// A header with `entradas` in the given order, the field at 28 set to
// `mayor`, every uninterpreted byte holding a recognisable value, and `cola`
// after the table. `cuenta` overrides the entry count field when given.
inline kv::Bytes cabecera_paquete(const std::vector<EntradaPaquete>& entradas, std::uint32_t mayor,
                                  const std::string& cola = {}, int cuenta = -1) {
    kv::Bytes b = {'P', 'a', 'c', 'k', 'N', 'u', 'm'};
    for (std::uint8_t i = 7; i < 16; ++i) b.push_back(0xA0 + i);
    kv::anadir_u32(b, 0);  // length, filled in below
    kv::anadir_u16(b, 0x1234);
    kv::anadir_u16(b, static_cast<std::uint16_t>(cuenta >= 0 ? cuenta : static_cast<int>(entradas.size())));
    kv::anadir_u32(b, 0xCAFEBABE);
    kv::anadir_u32(b, mayor);
    for (std::uint8_t i = 32; i < 48; ++i) b.push_back(0xB0 + i);
    for (const auto& e : entradas) {
        kv::anadir_u32(b, e.numero);
        kv::anadir_u32(b, e.offset);
        kv::anadir_u32(b, e.tamano);
    }
    b.insert(b.end(), cola.begin(), cola.end());
    kv::poner_u32(b, 16, static_cast<std::uint32_t>(b.size()));
    return b;
}

// Piece `n` as the header `h` indexes it in the body `b`; nothing when the
// header has no such piece or it points outside the body.
inline std::optional<std::string> pieza_de(kv::Vista h, kv::Vista b, std::uint32_t n) {
    for (std::size_t i = 0; i < kv::u16(h, 22); ++i) {
        if (kv::u32(h, 48 + 12 * i) != n) continue;
        const std::uint32_t o = kv::u32(h, 52 + 12 * i), s = kv::u32(h, 56 + 12 * i);
        if (!kv::cabe(b.size(), o, s)) return std::nullopt;
        return std::string(b.begin() + o, b.begin() + o + s);
    }
    return std::nullopt;
}

}  // namespace prueba
