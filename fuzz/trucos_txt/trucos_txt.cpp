// The trucos.txt reader over arbitrary text: every code it gives holds whole
// lines, and no more of them than the text has lines.
#include <algorithm>
#include <cstdlib>

#include "trucos.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const auto codigos = kv1::leer_trucos(kv::Vista(datos, largo));
    const std::size_t lineas = static_cast<std::size_t>(std::count(datos, datos + largo, '\n')) + 1;
    std::size_t palabras = 0;
    for (const auto& codigo : codigos) {
        if (codigo.palabras.empty() || codigo.palabras.size() % 2 != 0) std::abort();
        palabras += codigo.palabras.size();
    }
    if (palabras > 2 * lineas) std::abort();
    return 0;
}
