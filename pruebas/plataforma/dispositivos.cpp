#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "carpeta_temporal.hpp"
#include "plataforma.hpp"

namespace {

namespace pl = kv::plataforma;
using namespace std::chrono_literals;

// Counts the watcher's notices, which come from its own thread.
class Avisos {
public:
    std::function<void()> funcion() {
        return [this] {
            std::lock_guard l(m_);
            ++n_;
            cv_.notify_all();
        };
    }
    // Whether `n` notices have come within a generous bound (a loaded
    // machine is slow; nothing here depends on how soon).
    bool al_menos(int n) {
        std::unique_lock l(m_);
        return cv_.wait_for(l, 20s, [&] { return n_ >= n; });
    }
    int cuantos() {
        std::lock_guard l(m_);
        return n_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int n_ = 0;
};

#ifndef _WIN32
// A device node appearing: one notice at once, then the two later ones that
// catch a device the system was still making ready.
TEST(Dispositivos, UnCambioAvisaYVuelveAAvisarDespues) {
    prueba::CarpetaTemporal tmp;
    Avisos avisos;
    pl::VigiaDispositivos vigia(avisos.funcion(), tmp.ruta());
    ASSERT_TRUE(vigia.activa());
    EXPECT_EQ(avisos.cuantos(), 0);
    tmp.escribir("event7", "");
    ASSERT_TRUE(avisos.al_menos(1));
    EXPECT_TRUE(avisos.al_menos(1 + static_cast<int>(std::size(pl::VigiaDispositivos::kRepasosMs))));
}

// A machine with no input device has no folder for them: the watcher waits
// for it, and watches it once it is there.
TEST(Dispositivos, LaCarpetaQueFaltaSeVigilaCuandoAparece) {
    prueba::CarpetaTemporal tmp;
    Avisos avisos;
    pl::VigiaDispositivos vigia(avisos.funcion(), tmp / "input");
    ASSERT_TRUE(vigia.activa());
    std::filesystem::create_directory(tmp / "input");
    ASSERT_TRUE(avisos.al_menos(1));
    const int antes = avisos.cuantos();
    tmp.escribir("input/js0", "");
    EXPECT_TRUE(avisos.al_menos(antes + 1));
}

TEST(Dispositivos, SinCarpetaNiPadreNoVigila) {
    Avisos avisos;
    pl::VigiaDispositivos vigia(avisos.funcion(), "/no/existe/input");
    EXPECT_FALSE(vigia.activa());
}
#else
// The system's device notifications are asked for, and the watcher's thread
// ends with it.
TEST(Dispositivos, SeRegistraYTermina) {
    Avisos avisos;
    {
        pl::VigiaDispositivos vigia(avisos.funcion());
        EXPECT_TRUE(vigia.activa());
    }
    EXPECT_EQ(avisos.cuantos(), 0);
}
#endif

}  // namespace
