#include "plataforma.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

}  // namespace kv::plataforma
