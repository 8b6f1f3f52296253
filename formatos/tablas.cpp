/*
 * Looks up fixed-size records in the game's tables and builds two indexes over them. Single
 * lookups go through `registro`, which returns a pointer into the caller's bytes, so those must
 * outlive it. Both index builders reset their output first and let the earliest record for a key
 * win.
 */
#include "tablas.hpp"

namespace kv::tablas {

const std::uint8_t* registro(Vista tabla, std::uint64_t n, std::size_t tam) {
    // The second test catches a product that wrapped: with `tam` 8, n = 2^61 gives offset 0, which
    // would seem to fit.
    if (!cabe(tabla.size(), n * tam, tam) || n > tabla.size()) return nullptr;
    return tabla.data() + static_cast<std::size_t>(n) * tam;
}

void indexar_unidades(Vista unitno, IndiceUnidades& indice) {
    indice.fill(-1);
    for (std::size_t i = 0; i + 1 < unitno.size(); i += 2) {
        const unsigned unidad = u16(unitno, i);
        // Words 5, 9, 5 give unit 5 position 0 and unit 9 position 1; absent units stay -1.
        if (unidad < indice.size() && indice[unidad] < 0) indice[unidad] = static_cast<std::int32_t>(i / 2);
    }
}

int porcentaje(Vista curvas, int curva, int nivel) {
    if (curva < 0 || nivel < 1 || nivel > 99) return 0;
    return u8(curvas, std::uint64_t(curva) * kCurva + std::uint64_t(nivel - 1));
}

const std::uint8_t* nombre_objeto(Vista objetos, int n) {
    return n > 0 ? registro(objetos, std::uint64_t(n), kObjeto) : nullptr;
}

bool tecnica(Vista tecnicas, int n, Tecnica& t) {
    // Record 0 counts as no technique, and `t` is left untouched on failure.
    const std::uint8_t* r = n > 0 ? registro(tecnicas, std::uint64_t(n), kTecnica) : nullptr;
    if (!r) return false;
    t.tipo = r[0];
    t.elemento = r[8];
    t.grupo = r[16];
    t.nombre = static_cast<std::uint16_t>(r[20] | r[21] << 8);
    return true;
}

const std::uint8_t* nombre_tecnica(Vista nombres, std::size_t k) { return registro(nombres, k, kNombreTecnica); }

bool hay_grupo_niveles(Vista tecnicas) {
    for (std::size_t pos = 0; pos + kTecnica <= tecnicas.size(); pos += kTecnica)
        if (tecnicas[pos + 16] != 0) return true;
    return false;
}

void indexar_niveles(Vista niveles, IndiceNiveles& indice) {
    indice.fill(Umbrales{});
    for (std::size_t pos = 0; pos + kNiveles <= niveles.size(); pos += kNiveles) {
        Umbrales& u = indice[niveles[pos]];
        if (u.hay) continue;
        u.hay = true;
        std::uint8_t n = 0;
        // Thresholds sit at odd offsets, every second byte: 10, x, 20, y, 0xFF after the key
        // yields 10 and 20.
        for (; n < kUmbrales && niveles[pos + 1 + 2 * n] != 0xFF; ++n) u.valores[n] = niveles[pos + 1 + 2 * n];
        u.cuantos = n;
    }
}

}  // namespace kv::tablas
