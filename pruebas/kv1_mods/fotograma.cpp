// The exports that drive the cheat codes: composition's record check, the
// frame call and the code count.
#include <gtest/gtest.h>

#include "entorno.hpp"
#include "estado.hpp"
#include "memoria_ds.hpp"

namespace {

namespace mem = kv::memoria_ds;

std::uint32_t leer32(std::uint32_t d) { return kv::u32(mem::principal(), d - mem::inicio); }

// Adds one to the word at `direccion` each time it runs.
kv1::ArCode incrementar(std::uint32_t direccion) {
    return {{0xD9000000, direccion, 0xD4000000, 1, 0xD6000000, direccion}};
}

class Fotograma : public testing::Test {
protected:
    void SetUp() override {
        mem::borrar();
        kv1::g_trucos.clear();
        kv1::g_mem = nullptr;
    }
    void TearDown() override { kv1::g_trucos.clear(); }
};

TEST_F(Fotograma, CadaCodigoEnOrdenConRegistroValido) {
    kv1::g_trucos = {{{0x02000200, 1}}, incrementar(0x02000204), {{0x02000200, 2}}};
    EXPECT_EQ(kv1_mods_trucos_v1(), 3u);
    kv1_mods_fotograma_v1(&mem::host_mem());
    kv1_mods_fotograma_v1(&mem::host_mem());
    EXPECT_EQ(leer32(0x02000200), 2u) << "the later code wins";
    EXPECT_EQ(leer32(0x02000204), 2u) << "once per frame";
    EXPECT_EQ(kv1::g_mem, &mem::host_mem());
}

TEST_F(Fotograma, RegistroNuloOVersionCeroNoEjecutaNadaYGuardaElAnterior) {
    kv1::g_trucos = {incrementar(0x02000204)};
    HostMem sin_datos = mem::host_mem();
    sin_datos.version = KV1_HOSTMEM_SIN_DATOS;
    kv1_mods_fotograma_v1(nullptr);
    kv1_mods_fotograma_v1(&sin_datos);
    EXPECT_EQ(kv1::g_mem, nullptr);
    EXPECT_EQ(leer32(0x02000204), 0u);

    kv1_mods_fotograma_v1(&mem::host_mem());
    kv1_mods_fotograma_v1(&sin_datos);
    EXPECT_EQ(kv1::g_mem, &mem::host_mem());
    EXPECT_EQ(leer32(0x02000204), 1u);

    HostMem sin_copia = mem::host_mem();
    sin_copia.version = KV1_HOSTMEM_ACCESOS;
    kv1_mods_fotograma_v1(&sin_copia);
    EXPECT_EQ(leer32(0x02000204), 2u) << "version 1 runs the codes";
}

TEST_F(Fotograma, CodigoSinFinSeCortaSeAvisaUnaVezYLosDemasSiguen) {
    prueba::RegistroCapturado registro;
    kv1::g_trucos = {incrementar(0x02000204),
                     {{0xD3000000, 0x02000000, 0xF2100000, 0xFFFFFFFF}},  // a copy of 4 GiB
                     incrementar(0x02000208)};
    kv1_mods_fotograma_v1(&mem::host_mem());
    kv1_mods_fotograma_v1(&mem::host_mem());
    EXPECT_EQ(leer32(0x02000204), 2u);
    EXPECT_EQ(leer32(0x02000208), 2u);
    ASSERT_EQ(registro.lineas().size(), 1u);
    EXPECT_EQ(registro.lineas()[0].rfind("[mods] truco 2:", 0), 0u) << registro.lineas()[0];
}

TEST(Componer, SoloAceptaLaVersion1) {
    const auto sumidero = [](const char*) {};
    HostRom rom{};
    rom.log = sumidero;
    kv1::g_log = nullptr;
    EXPECT_EQ(kv1_mods_componer_v1(nullptr), 0);
    rom.version = 2;
    EXPECT_EQ(kv1_mods_componer_v1(&rom), 0);
    EXPECT_EQ(kv1::g_log, nullptr) << "a refused record changes nothing";
    rom.version = KV1_HOSTROM_VERSION;
    EXPECT_EQ(kv1_mods_componer_v1(&rom), 1);
    EXPECT_EQ(kv1::g_log, rom.log);
    kv1::g_log = nullptr;
    kv1::H = nullptr;
}

}  // namespace
