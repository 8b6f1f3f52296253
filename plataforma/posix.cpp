#include "plataforma.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

extern char** environ;

namespace kv::plataforma {

namespace {

bool escribir_todo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The mode a newly created file would get, so the replacement does not end
// up with mkstemp's private 0600.
mode_t modo_para(const std::string& destino) {
    struct stat st {};
    if (::stat(destino.c_str(), &st) == 0) return st.st_mode & 07777;
    mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

}  // namespace

std::filesystem::path ruta_utf8(std::string_view texto) { return std::filesystem::path(std::string(texto)); }

std::string texto_utf8(const std::filesystem::path& ruta) { return ruta.native(); }

bool escribir_atomico(const std::filesystem::path& destino, std::string_view contenido) {
    const std::string final_ = destino.string();
    std::string plantilla = final_ + ".tmp-XXXXXX";
    int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return false;
    bool bien = escribir_todo(fd, contenido) && ::fchmod(fd, modo_para(final_)) == 0 && ::fsync(fd) == 0;
    bien = (::close(fd) == 0) && bien;
    if (bien && ::rename(plantilla.c_str(), final_.c_str()) == 0) return true;
    ::unlink(plantilla.c_str());
    return false;
}

std::optional<std::string> leer_entorno(const std::string& nombre) {
    const char* v = std::getenv(nombre.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void poner_entorno(const std::string& nombre, const std::optional<std::string>& valor) {
    if (valor) ::setenv(nombre.c_str(), valor->c_str(), 1);
    else ::unsetenv(nombre.c_str());
}

Salida::Salida(const std::filesystem::path& ruta)
    : manejador_(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}

Salida::~Salida() {
    if (abierta()) ::close(static_cast<int>(manejador_));
}

bool Salida::abierta() const { return manejador_ >= 0; }

void Salida::escribir(std::string_view texto) const {
    if (abierta()) escribir_todo(static_cast<int>(manejador_), texto);
}

Proceso iniciar(const std::string& linea, const std::filesystem::path& carpeta, const Salida* salida) {
    std::vector<std::string> args = partir_linea(linea);
    // A relative program name means our folder, as on Windows, not the one
    // the program is about to run in.
    std::error_code ec;
    const std::string programa = std::filesystem::absolute(args[0], ec).string();
    if (ec || args[0].empty()) return {};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    if (salida && salida->abierta()) {
        const int fd = static_cast<int>(salida->manejador());
        posix_spawn_file_actions_adddup2(&acciones, fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&acciones, fd, STDERR_FILENO);
    }
    // Nothing of ours but the three standard streams reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&acciones, STDERR_FILENO + 1);
    if (!carpeta.empty()) posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());

    // Signal handling set up by this process (SDL's, for one) is not the
    // program's business: it starts with default dispositions and no mask.
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t todas, ninguna;
    sigfillset(&todas);
    sigemptyset(&ninguna);
    posix_spawnattr_setsigdefault(&atributos, &todas);
    posix_spawnattr_setsigmask(&atributos, &ninguna);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acciones);
    if (error != 0) return {};
    return {static_cast<unsigned long>(pid), pid};
}

void esperar(Proceso& p) {
    if (p.id == 0) return;
    int estado = 0;
    while (::waitpid(static_cast<pid_t>(p.manejador), &estado, 0) < 0 && errno == EINTR) {
    }
    p = {};
}

bool esperar_id(unsigned long id) {
    if (id == 0 || id > static_cast<unsigned long>(INT_MAX) || id == id_propio()) return false;
    // A pidfd turns readable when the process ends, whoever its parent is.
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0);
    if (fd < 0) return false;
    pollfd espera{static_cast<int>(fd), POLLIN, 0};
    while (::poll(&espera, 1, -1) < 0 && errno == EINTR) {
    }
    ::close(static_cast<int>(fd));
    return true;
}

Sucesor esperar_sucesor(unsigned long id, const std::filesystem::path& programa) {
    if (id == 0 || id > static_cast<unsigned long>(INT_MAX) || id == id_propio()) return Sucesor::ausente;
    // Held open, the pidfd keeps naming this very process even if it ends
    // and its id is reused while we look at its executable.
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0);
    if (fd < 0) return Sucesor::ausente;
    std::error_code ec;
    const bool es_el_programa =
        std::filesystem::equivalent("/proc/" + std::to_string(id) + "/exe", programa, ec) && !ec;
    pollfd espera{static_cast<int>(fd), POLLIN, 0};
    int listo;
    while ((listo = ::poll(&espera, 1, 0)) < 0 && errno == EINTR) {
    }
    // Ended already: whatever the look gave, there is nothing to wait for.
    Sucesor r = Sucesor::terminado;
    if (listo == 0 && !es_el_programa) {
        r = Sucesor::ajeno;
    } else if (listo == 0) {
        while (::poll(&espera, 1, -1) < 0 && errno == EINTR) {
        }
    }
    ::close(static_cast<int>(fd));
    return r;
}

unsigned long id_propio() { return static_cast<unsigned long>(::getpid()); }

bool ejecutable(const std::filesystem::path& programa) {
    struct stat st {};
    return ::stat(programa.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(programa.c_str(), X_OK) == 0;
}

std::vector<std::string> argumentos(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void dormir_ms(unsigned milisegundos) {
    timespec t{static_cast<time_t>(milisegundos / 1000), static_cast<long>(milisegundos % 1000) * 1000000L};
    while (::nanosleep(&t, &t) < 0 && errno == EINTR) {
    }
}

namespace {
bool g_ctrl_del_runner = false;
}

bool ctrl_pulsado() { return g_ctrl_del_runner; }

void ctrl_del_runner(bool pulsado) { g_ctrl_del_runner = pulsado; }

void* cargar_biblioteca(const std::string& nombre, std::string& error) {
    void* b = ::dlopen(nombre.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!b) {
        const char* texto = ::dlerror();
        error = texto ? texto : "dlopen failed";
    }
    return b;
}

void* buscar_simbolo(void* biblioteca, const char* nombre) { return ::dlsym(biblioteca, nombre); }

}  // namespace kv::plataforma
