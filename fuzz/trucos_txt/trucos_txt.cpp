// The trucos.txt reader over arbitrary text: every code it gives holds whole
// lines, and no more of them than the text has lines.
#include <cstdlib>
#include <string_view>

#include "lineas_texto.hpp"
#include "trucos.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const auto codigos = kv1::leer_trucos(kv::Vista(datos, largo));
    // Lines as every text reader splits them (a lone CR ends one too).
    std::size_t lineas = 0;
    kv::por_lineas_crudas(std::string_view(reinterpret_cast<const char*>(datos), largo),
                          [&](std::string_view) { ++lineas; });
    std::size_t palabras = 0;
    for (const auto& codigo : codigos) {
        if (codigo.palabras.empty() || codigo.palabras.size() % 2 != 0) std::abort();
        palabras += codigo.palabras.size();
    }
    if (palabras > 2 * lineas) std::abort();
    return 0;
}
