#include "ar_referencia.hpp"

namespace kv1::referencia {

namespace {

struct Bucle {
    std::uint64_t posicion_c;     // word index of the C line
    std::uint32_t repeticiones;   // repeats still to run
    std::size_t profundidad;      // conditions open when the C line was met
};

// The run itself; `gastado` counts what it spends as it goes.
bool ejecutar(const std::vector<std::uint32_t>& w, const ArMem& m, std::uint64_t presupuesto, std::uint64_t& gastado) {

    // Open conditions, plus how many of them are false, so that "every
    // condition holds" needs no scan of the stack on each line. Both stacks
    // start empty on every run; only their storage is reused, since every
    // code runs every frame (the library is called from one thread).
    static std::vector<bool> condiciones;
    static std::vector<Bucle> bucles;
    condiciones.clear();
    bucles.clear();
    std::size_t falsas = 0;
    auto empujar = [&](bool valor) {
        condiciones.push_back(valor);
        if (!valor) ++falsas;
    };
    auto cerrar_hasta = [&](std::size_t profundidad) {
        while (condiciones.size() > profundidad) {
            if (!condiciones.back()) --falsas;
            condiciones.pop_back();
        }
    };
    std::uint32_t offset = 0;
    std::uint32_t dato = 0;

    auto gastar = [&](std::uint64_t n) {
        if (presupuesto - gastado < n) return false;
        gastado += n;
        return true;
    };

    for (std::uint64_t pos = 0; pos + 1 < w.size();) {
        if (!gastar(1)) return false;
        const std::uint32_t a = w[pos];
        const std::uint32_t b = w[pos + 1];
        const std::uint32_t x = a & 0x0FFFFFFF;
        const std::uint32_t t = x != 0 ? x : offset;
        const bool ejecuta = falsas == 0;
        std::uint64_t siguiente = pos + 2;

        switch (a >> 28) {
        case 0x0:
            if (!ejecuta) break;
            if (!gastar(1)) return false;
            m.escribir32(x + offset, b);
            break;
        case 0x1:
            if (!ejecuta) break;
            if (!gastar(1)) return false;
            m.escribir16(x + offset, b);
            break;
        case 0x2:
            if (!ejecuta) break;
            if (!gastar(1)) return false;
            m.escribir8(x + offset, b);
            break;
        case 0x3:
        case 0x4:
        case 0x5:
        case 0x6: {
            if (!ejecuta) {
                empujar(false);
                break;
            }
            if (!gastar(1)) return false;
            const std::uint32_t v = m.leer32(t);
            const std::uint32_t tipo = a >> 28;
            empujar(tipo == 0x3 ? v < b : tipo == 0x4 ? b < v : tipo == 0x5 ? v == b : v != b);
            break;
        }
        case 0x7:
        case 0x8:
        case 0x9:
        case 0xA: {
            if (!ejecuta) {
                empujar(false);
                break;
            }
            if (!gastar(1)) return false;
            const std::uint32_t v = (m.leer16(t) & ~(b >> 16)) & 0xFFFF;
            const std::uint32_t valor = b & 0xFFFF;
            const std::uint32_t tipo = a >> 28;
            empujar(tipo == 0x7 ? v < valor : tipo == 0x8 ? valor < v : tipo == 0x9 ? v == valor : v != valor);
            break;
        }
        case 0xB:
            if (!ejecuta) break;
            if (!gastar(1)) return false;
            offset = m.leer32(x + offset);
            break;
        case 0xC:
            bucles.push_back({pos, ejecuta ? b : 0, condiciones.size()});
            break;
        case 0xD: {
            const std::uint32_t sub = (a >> 24) & 0xF;
            if (sub == 0x0) {
                cerrar_hasta(condiciones.empty() ? 0 : condiciones.size() - 1);
                break;
            }
            if (sub == 0x1 || sub == 0x2) {
                if (!bucles.empty() && bucles.back().repeticiones != 0 && ejecuta) {
                    Bucle& bucle = bucles.back();
                    --bucle.repeticiones;
                    cerrar_hasta(bucle.profundidad);
                    siguiente = bucle.posicion_c + 2;
                    break;
                }
                if (!bucles.empty()) bucles.pop_back();
                cerrar_hasta(0);
                if (sub == 0x2) offset = dato = 0;
                break;
            }
            if (!ejecuta) break;
            const std::uint32_t destino = b + offset;
            if (sub >= 0x6 && sub <= 0xB && !gastar(1)) return false;
            switch (sub) {
            case 0x3: offset = b; break;
            case 0x4: dato += b; break;
            case 0x5: dato = b; break;
            case 0x6: m.escribir32(destino, dato); offset += 4; break;
            case 0x7: m.escribir16(destino, dato); offset += 2; break;
            case 0x8: m.escribir8(destino, dato); offset += 1; break;
            case 0x9: dato = m.leer32(destino); break;
            case 0xA: dato = m.leer16(destino); break;
            case 0xB: dato = m.leer8(destino); break;
            case 0xC: offset += b; break;
            default: break;  // DD, DE, DF: unused
            }
            break;
        }
        case 0xE: {
            const std::uint64_t datos = pos + 2;
            if (ejecuta && b != 0) {
                for (std::uint64_t i = 0; i < b && datos + i / 4 < w.size(); ++i) {
                    if (!gastar(1)) return false;
                    const std::uint32_t palabra = w[datos + i / 4];
                    m.escribir8(x + offset + static_cast<std::uint32_t>(i), (palabra >> (8 * (i % 4))) & 0xFF);
                }
            }
            // ceil(B / 8) whole lines of data follow the E line.
            siguiente = datos + (((static_cast<std::uint64_t>(b) + 7) / 4) & ~std::uint64_t{1});
            break;
        }
        case 0xF:
            if (!ejecuta) break;
            for (std::uint64_t i = 0; i < b; ++i) {
                if (!gastar(2)) return false;
                const auto desplazamiento = static_cast<std::uint32_t>(i);
                m.escribir8(x + desplazamiento, m.leer8(offset + desplazamiento));
            }
            break;
        }
        pos = siguiente;
    }
    return true;
}

}  // namespace

bool ar_ejecutar(const std::vector<std::uint32_t>& palabras, const ArMem& m, std::uint64_t presupuesto,
                 std::uint64_t* gastado) {
    std::uint64_t propio = 0;
    const bool entero = ejecutar(palabras, m, presupuesto, propio);
    if (gastado) *gastado = propio;
    return entero;
}

}  // namespace kv1::referencia
