#include "plataforma.hpp"

#include <windows.h>

#include <string>

namespace kv::plataforma {

bool escribir_atomico(const std::filesystem::path& destino, std::string_view contenido) {
    const std::string final_ = destino.string();
    const std::string temporal = final_ + ".tmp";
    HANDLE h = CreateFileA(temporal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool bien = true;
    while (bien && !contenido.empty()) {
        DWORD trozo = contenido.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(contenido.size());
        DWORD escritos = 0;
        bien = WriteFile(h, contenido.data(), trozo, &escritos, nullptr) && escritos > 0;
        contenido.remove_prefix(escritos);
    }
    bien = bien && FlushFileBuffers(h);
    bien = CloseHandle(h) && bien;
    if (bien && MoveFileExA(temporal.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporal.c_str());
    return false;
}

}  // namespace kv::plataforma
