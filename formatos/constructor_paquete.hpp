// Builds the game's packages: a .pkh header indexing numbered pieces in a
// .pkb body, laid out as the game's own are (magic "PackNum", the header's
// length at 16, the entry count at 22, the largest piece at 28, 12-byte
// entries from 48 in ascending piece number, pieces 16-byte aligned).
#pragma once

#include <cstdint>
#include <map>

#include "bytes.hpp"

namespace kv::constructor {

struct PaqueteNds {
    Bytes cabecera;  // .pkh
    Bytes cuerpo;    // .pkb
};

PaqueteNds construir_paquete(const std::map<std::uint32_t, Bytes>& piezas);

}  // namespace kv::constructor
