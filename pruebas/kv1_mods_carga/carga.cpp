#include <dlfcn.h>
#include <gtest/gtest.h>

#include "kv1_mods.h"
#include "memoria_ds.hpp"

namespace {

// The library as a runner holds it: the handle and every export bound by name.
struct Biblioteca {
    void* manejador = nullptr;
    kv1_mods_componer_v1_t componer = nullptr;
    kv1_mods_fotograma_v1_t fotograma = nullptr;
    kv1_mods_trucos_v1_t trucos = nullptr;
    kv1_mods_lista_v1_t lista = nullptr;
    kv1_mods_guardar_v1_t guardar = nullptr;
    kv1_pk_combinar_t pk_combinar = nullptr;
};

template <typename T>
void enlazar(void* manejador, const char* nombre, T& destino) {
    destino = reinterpret_cast<T>(dlsym(manejador, nombre));
    EXPECT_NE(destino, nullptr) << nombre << " is not exported";
}

TEST(CargaPorNombre, TodasLasExportacionesEstanYResponden) {
    Biblioteca b;
    b.manejador = dlopen("kv1_mods.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(b.manejador, nullptr) << dlerror();
    enlazar(b.manejador, "kv1_mods_componer_v1", b.componer);
    enlazar(b.manejador, "kv1_mods_fotograma_v1", b.fotograma);
    enlazar(b.manejador, "kv1_mods_trucos_v1", b.trucos);
    enlazar(b.manejador, "kv1_mods_lista_v1", b.lista);
    enlazar(b.manejador, "kv1_mods_guardar_v1", b.guardar);
    enlazar(b.manejador, "kv1_pk_combinar", b.pk_combinar);
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(b.componer(nullptr), 0);
    EXPECT_EQ(b.trucos(), 0u);
    b.fotograma(&kv::memoria_ds::host_mem());
    char nombres[1][KV1_MODS_NOMBRE];
    int activos[1];
    EXPECT_EQ(b.lista(nombres, activos, 1), 0) << "no mods folder";
    std::vector<std::uint8_t> cabecera, cuerpo;
    EXPECT_EQ(b.pk_combinar(nullptr, 0, nullptr, 0, {}, cabecera, cuerpo), 0);
    // Internal names stay inside.
    EXPECT_EQ(dlsym(b.manejador, "_ZN3kv14logfEPKcz"), nullptr);
    EXPECT_EQ(dlclose(b.manejador), 0);
}

}  // namespace
