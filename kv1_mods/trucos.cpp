// trucos.txt: the cheat codes a mod carries, one text file at the top of its
// folder. Each line, after trailing blanks, tabs and carriage returns are cut:
//
// | Line                              | Meaning                                              |
// |-----------------------------------|------------------------------------------------------|
// | empty, or first byte "["          | ends the current code (a separator or a title)       |
// | first byte "#"                    | a comment; the current code goes on                  |
// | two hexadecimal numbers           | one code line, words A and B (as scanf's "%x %x":    |
// |                                   | leading white space, sign and "0x" accepted, the     |
// |                                   | rest of the line ignored)                            |
// | anything else                     | skipped; the current code goes on                    |
//
// The end of the file ends the last code. A code never holds zero words. A
// title line names the next code that has words (for the log).
#include <algorithm>
#include <optional>
#include <string_view>

#include "estado.hpp"
#include "lineas.hpp"
#include "trucos.hpp"

namespace kv1 {

namespace {

bool es_blanco_c(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int valor_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One "%x" conversion from the front of `texto`, which it consumes. Digits
// beyond 32 bits keep the low 32 bits; a "-" sign negates modulo 2^32.
std::optional<std::uint32_t> numero_hex(std::string_view& texto) {
    std::size_t i = 0;
    while (i < texto.size() && es_blanco_c(texto[i])) ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    if (i + 2 < texto.size() && texto[i] == '0' && (texto[i + 1] == 'x' || texto[i + 1] == 'X') &&
        valor_hex(texto[i + 2]) >= 0)
        i += 2;
    if (i >= texto.size() || valor_hex(texto[i]) < 0) return std::nullopt;
    std::uint32_t valor = 0;
    for (; i < texto.size() && valor_hex(texto[i]) >= 0; ++i)
        valor = (valor << 4) | static_cast<std::uint32_t>(valor_hex(texto[i]));
    texto.remove_prefix(i);
    return negativo ? 0u - valor : valor;
}

}  // namespace

std::vector<ArCode> leer_trucos(kv::Vista texto) {
    std::vector<ArCode> codigos;
    ArCode actual;
    std::string titulo;
    auto cerrar = [&] {
        if (!actual.palabras.empty()) {
            actual.titulo = std::move(titulo);
            titulo.clear();
            actual.programa = ArPrograma::decodificar(actual.palabras);
            codigos.push_back(std::move(actual));
        }
        actual = {};
    };
    por_lineas(texto, [&](std::string_view linea) {
        if (linea.empty()) return cerrar();
        if (linea[0] == '[') {
            cerrar();
            linea.remove_prefix(1);
            if (!linea.empty() && linea.back() == ']') linea.remove_suffix(1);
            titulo = linea;
            return;
        }
        if (linea[0] == '#') return;
        const auto a = numero_hex(linea);
        const auto b = a ? numero_hex(linea) : std::nullopt;
        if (!b) return;
        actual.palabras.push_back(*a);
        actual.palabras.push_back(*b);
    });
    cerrar();
    return codigos;
}

ArMem ar_mem(const HostMem& mem) {
    return {mem.leer32, mem.leer16, mem.leer8, mem.escribir32, mem.escribir16, mem.escribir8};
}

namespace {

// How many codes the last frame left waiting. Codes are only ever set to
// wait here.
std::size_t g_esperando = 0;

}  // namespace

void ejecutar_trucos(const HostMem& mem) {
    const ArMem accesos = ar_mem(mem);
    std::uint64_t restante = presupuesto_total_por_fotograma;
    auto correr = [&](std::size_t i) {
        ArCode& codigo = g_trucos[i];
        // Only with a whole budget at hand, so that no code is cut short by the others.
        codigo.espera = restante < presupuesto_por_fotograma;
        if (codigo.espera) {
            ++g_esperando;
            return;
        }
        std::uint64_t gastado = 0;
        if (!ar_ejecutar(codigo, accesos, presupuesto_por_fotograma, &gastado)) {
            // One that spends it all once would spend it every frame: off for good.
            codigo.apagado = true;
            logf("[mods] truco %zu ('%s' de '%s'): mas de %llu operaciones en un fotograma; desactivado", i + 1,
                 codigo.titulo.c_str(), codigo.mod.c_str(),
                 static_cast<unsigned long long>(presupuesto_por_fotograma));
        }
        restante -= std::min(gastado, restante);
    };
    // Codes that waited last frame go first, then the rest, each in load
    // order. Those that waited are marked as run on the codes themselves, so
    // the frame allocates nothing; when no code was left waiting (every
    // frame but those after a runaway) it is one walk.
    const bool alguno_espera = g_esperando != 0;
    g_esperando = 0;
    if (alguno_espera) {
        for (std::size_t i = 0; i < g_trucos.size(); ++i) {
            ArCode& codigo = g_trucos[i];
            if (codigo.apagado || !codigo.espera) continue;
            codigo.corrido = true;
            correr(i);
        }
    }
    for (std::size_t i = 0; i < g_trucos.size(); ++i) {
        ArCode& codigo = g_trucos[i];
        if (codigo.corrido) {
            codigo.corrido = false;
            continue;
        }
        if (!codigo.apagado) correr(i);
    }
}

}  // namespace kv1
