#include "plataforma.hpp"

#include <windows.h>

#include <climits>
#include <string>
#include <vector>

namespace kv::plataforma {

namespace {

// UTF-8 to UTF-16 and back: the one conversion every wide call below goes
// through. Windows replaces what is not valid on either side with U+FFFD.
std::wstring ancho(std::string_view texto) {
    if (texto.empty() || texto.size() > INT_MAX) return {};
    const int largo = static_cast<int>(texto.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, texto.data(), largo, nullptr, 0);
    std::wstring r(static_cast<std::size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, texto.data(), largo, r.data(), n);
    return r;
}

std::string estrecho(std::wstring_view texto) {
    if (texto.empty() || texto.size() > INT_MAX) return {};
    const int largo = static_cast<int>(texto.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), largo, nullptr, 0, nullptr, nullptr);
    std::string r(static_cast<std::size_t>(n), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, texto.data(), largo, r.data(), n, nullptr, nullptr);
    return r;
}

HANDLE como_handle(std::intptr_t m) { return reinterpret_cast<HANDLE>(m); }

}  // namespace

std::filesystem::path ruta_utf8(std::string_view texto) { return std::filesystem::path(ancho(texto)); }

std::string texto_utf8(const std::filesystem::path& ruta) { return estrecho(ruta.native()); }

bool escribir_atomico(const std::filesystem::path& destino, std::string_view contenido) {
    const std::wstring final_ = destino.native();
    const std::wstring temporal = final_ + L".tmp";
    HANDLE h = CreateFileW(temporal.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    if (bien && MoveFileExW(temporal.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporal.c_str());
    return false;
}

std::optional<std::string> leer_entorno(const std::string& nombre) {
    const std::wstring clave = ancho(nombre);
    std::vector<wchar_t> valor(256);  // grown below when the value is longer
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD n = GetEnvironmentVariableW(clave.c_str(), valor.data(), static_cast<DWORD>(valor.size()));
        if (n == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (n < valor.size()) return estrecho(std::wstring_view(valor.data(), n));
        valor.resize(n);  // n is then the size needed, terminator included
    }
}

void poner_entorno(const std::string& nombre, const std::optional<std::string>& valor) {
    SetEnvironmentVariableW(ancho(nombre).c_str(), valor ? ancho(*valor).c_str() : nullptr);
}

Salida::Salida(const std::filesystem::path& ruta) {
    // Inheritable, so the started program can write into it.
    SECURITY_ATTRIBUTES seguridad{};
    seguridad.nLength = sizeof seguridad;
    seguridad.bInheritHandle = TRUE;
    HANDLE h = CreateFileW(ruta.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &seguridad, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    manejador_ = reinterpret_cast<std::intptr_t>(h);
}

Salida::~Salida() {
    if (abierta()) CloseHandle(como_handle(manejador_));
}

bool Salida::abierta() const { return como_handle(manejador_) != INVALID_HANDLE_VALUE; }

void Salida::escribir(std::string_view texto) const {
    while (abierta() && !texto.empty()) {
        DWORD escritos = 0;
        const DWORD trozo = texto.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(texto.size());
        if (!WriteFile(como_handle(manejador_), texto.data(), trozo, &escritos, nullptr) || escritos == 0) return;
        texto.remove_prefix(escritos);
    }
}

Proceso iniciar(const std::string& linea, const std::filesystem::path& carpeta, const Salida* salida) {
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    if (salida && salida->abierta()) {
        inicio.dwFlags = STARTF_USESTDHANDLES;
        inicio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        inicio.hStdOutput = como_handle(salida->manejador());
        inicio.hStdError = como_handle(salida->manejador());
    }
    // CreateProcessW may write into the command line: a copy of our own.
    const std::wstring texto = ancho(linea);
    std::vector<wchar_t> orden(texto.begin(), texto.end());
    orden.push_back(L'\0');
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, orden.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                        carpeta.empty() ? nullptr : carpeta.c_str(), &inicio, &info))
        return {};
    CloseHandle(info.hThread);
    return {info.dwProcessId, reinterpret_cast<std::intptr_t>(info.hProcess)};
}

void esperar(Proceso& p) {
    if (p.id == 0) return;
    HANDLE h = como_handle(p.manejador);
    WaitForSingleObject(h, INFINITE);
    DWORD codigo = 0;
    GetExitCodeProcess(h, &codigo);
    CloseHandle(h);
    p = {};
}

bool esperar_id(unsigned long id) {
    if (id == 0 || id == id_propio()) return false;
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!h) return false;
    WaitForSingleObject(h, INFINITE);
    DWORD codigo = 0;
    GetExitCodeProcess(h, &codigo);
    CloseHandle(h);
    return true;
}

Sucesor esperar_sucesor(unsigned long id, const std::filesystem::path& programa) {
    if (id == 0 || id == id_propio()) return Sucesor::ausente;
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!h) return Sucesor::ausente;
    // The open handle keeps naming this very process while we look at it.
    std::wstring ruta(32768, L'\0');
    DWORD largo = static_cast<DWORD>(ruta.size());
    bool es_el_programa = false;
    if (QueryFullProcessImageNameW(h, 0, ruta.data(), &largo)) {
        ruta.resize(largo);
        std::error_code ec;
        es_el_programa = std::filesystem::equivalent(std::filesystem::path(ruta), programa, ec) && !ec;
    }
    Sucesor r = Sucesor::terminado;
    if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0) {
        if (es_el_programa) WaitForSingleObject(h, INFINITE);
        else r = Sucesor::ajeno;
    }
    CloseHandle(h);
    return r;
}

unsigned long id_propio() { return GetCurrentProcessId(); }

bool ejecutable(const std::filesystem::path& programa) {
    const HANDLE h = CreateFileW(programa.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char firma[2] = {};
    DWORD leidos = 0;
    const bool archivo = GetFileType(h) == FILE_TYPE_DISK &&
                         (GetFileAttributesW(programa.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0;
    const bool bien = archivo && ReadFile(h, firma, 2, &leidos, nullptr) && leidos == 2 && firma[0] == 'M' && firma[1] == 'Z';
    CloseHandle(h);
    return bien;
}

std::vector<std::string> argumentos(int, char**) { return partir_linea(estrecho(GetCommandLineW())); }

void dormir_ms(unsigned milisegundos) { Sleep(milisegundos); }

namespace {
bool g_ctrl_del_runner = false;
}

// High bit of GetKeyState: the key is down.
bool ctrl_pulsado() { return g_ctrl_del_runner || (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

void ctrl_del_runner(bool pulsado) { g_ctrl_del_runner = pulsado; }

void* cargar_biblioteca(const std::string& nombre, std::string& error) {
    HMODULE b = LoadLibraryW(ancho(nombre).c_str());
    if (!b) error = "LoadLibraryW failed, error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(b);
}

void* buscar_simbolo(void* biblioteca, const char* nombre) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(biblioteca), nombre));
}

}  // namespace kv::plataforma
