// The line rule the library's text files share (trucos.txt, parches.txt,
// idiomas.cfg): split by kv::por_lineas_crudas (any line end, a leading
// byte-order mark skipped), trailing blanks and tabs cut from each line.
#pragma once

#include <string_view>

#include "bytes.hpp"
#include "lineas_texto.hpp"

namespace kv1 {

inline std::string_view como_texto(kv::Vista v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

// Calls `hacer` with each line of `texto`, in order.
template <class F>
void por_lineas(kv::Vista texto, F&& hacer) {
    kv::por_lineas_crudas(como_texto(texto), [&](std::string_view linea) { hacer(kv::sin_finales(linea, " \t\r")); });
}

}  // namespace kv1
