// The cheat interpreter read line by line from the words, with the same
// budget rule as the library's: every line taken and every memory access
// costs one. Slow and plain; kept as the reference the library's decoded
// interpreter must match access for access.
#pragma once

#include <cstdint>
#include <vector>

#include "trucos.hpp"

namespace kv1::referencia {

bool ar_ejecutar(const std::vector<std::uint32_t>& palabras, const ArMem& m, std::uint64_t presupuesto,
                 std::uint64_t* gastado);

}  // namespace kv1::referencia
