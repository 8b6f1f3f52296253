#include "plataforma.hpp"

namespace kv::plataforma {

namespace {

bool blanco(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> partir_linea(std::string_view linea) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = linea.size();

    // The program name: quotes only switch quoting, backslashes are plain.
    std::string programa;
    bool entre_comillas = false;
    for (; i < n && (entre_comillas || !blanco(linea[i])); ++i) {
        if (linea[i] == '"') entre_comillas = !entre_comillas;
        else programa += linea[i];
    }
    args.push_back(std::move(programa));

    for (;;) {
        while (i < n && blanco(linea[i])) ++i;
        if (i >= n) break;
        std::string arg;
        entre_comillas = false;
        while (i < n) {
            std::size_t barras = 0;
            while (i < n && linea[i] == '\\') ++barras, ++i;
            if (i < n && linea[i] == '"') {
                arg.append(barras / 2, '\\');
                if (barras % 2 == 1) {
                    arg += '"';
                } else if (entre_comillas && i + 1 < n && linea[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    entre_comillas = !entre_comillas;
                }
                ++i;
                continue;
            }
            arg.append(barras, '\\');
            if (i >= n || (!entre_comillas && blanco(linea[i]))) break;
            arg += linea[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

std::string entre_comillas(std::string_view arg) {
    std::string r = "\"";
    std::size_t barras = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++barras;
            continue;
        }
        // Backslashes only count before a quote: double them there.
        r.append(c == '"' ? 2 * barras + 1 : barras, '\\');
        barras = 0;
        r += c;
    }
    r.append(2 * barras, '\\');
    return r + '"';
}

std::string unir_linea(const std::vector<std::string>& argumentos) {
    std::string linea;
    for (std::size_t k = 0; k < argumentos.size(); ++k) {
        const std::string& a = argumentos[k];
        if (k > 0) linea += ' ';
        if (k == 0) {
            linea += '"' + a + '"';
            continue;
        }
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            linea += a;
            continue;
        }
        linea += entre_comillas(a);
    }
    return linea;
}

}  // namespace kv::plataforma
