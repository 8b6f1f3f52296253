/*
 * Checks how loose pieces are merged into a package's header and body, and which headers are
 * refused. Tests build a header with cabecera_paquete, merge through `combinar` and read the
 * result back with `tabla`, so that whole tables and bodies are compared. The layout they rely on
 * is a 48-byte fixed part with the length at 16, the entry count at 22 and the largest piece size
 * at 28, then 12 bytes per entry and any trailing bytes.
 */
#include "paquetes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kv1_mods.h"
#include "paquete_prueba.hpp"

namespace {

using prueba::cabecera_paquete;
using prueba::EntradaPaquete;

kv::Bytes relleno(std::size_t n, std::uint8_t valor) { return kv::Bytes(n, valor); }

struct Resultado {
    bool combinado;
    kv::Bytes cabecera, cuerpo;
};

// Merges through the export, with the outputs pre-filled so that a refusal
// can be seen to leave them alone.
Resultado combinar(const kv::Bytes& cabecera, const kv::Bytes& cuerpo, const kv::Piezas& piezas) {
    // A single 0xEE in each output is the mark: after a refusal both must still hold just that.
    Resultado r{false, {0xEE}, {0xEE}};
    r.combinado = kv1_pk_combinar(cabecera.data(), cabecera.size(), cuerpo.data(), cuerpo.size(), piezas,
                                  r.cabecera, r.cuerpo) == 1;
    return r;
}

std::vector<EntradaPaquete> tabla(const kv::Bytes& cabecera) {
    std::vector<EntradaPaquete> entradas;
    // Entry i starts at 48 + 12 * i, so entry 1 has its number at 60, offset at 64 and size at 68.
    // The header must really contain as many entries as it declares.
    for (std::size_t i = 0; i < kv::u16(cabecera, 22); ++i)
        entradas.push_back({kv::u32(cabecera, 48 + 12 * i), kv::u32(cabecera, 52 + 12 * i),
                            kv::u32(cabecera, 56 + 12 * i)});
    return entradas;
}

TEST(CombinarPaquete, Rechazos) {
    const kv::Bytes cuerpo = relleno(100, 7);
    const kv::Bytes minima = cabecera_paquete({}, 0);
    kv::Bytes magia_mala = minima;
    magia_mala[6] = 'M';
    struct Caso {
        const char* nombre;
        kv::Bytes cabecera;
    };
    // Each case is wrong by a small step. The count of 2 asks for 24 table bytes where 12 exist.
    // 90 + 11 and 95 + 6 both end at 101 in a body of 100. In the last case a later entry with the
    // same number replaces the bad one, which is refused all the same: ranges are checked before
    // repeats are dropped.
    const Caso casos[] = {
        {"47 bytes", kv::Bytes(minima.begin(), minima.end() - 1)},
        {"magia distinta", magia_mala},
        {"tabla mas larga que el archivo", cabecera_paquete({{1, 0, 10}}, 10, "", 2)},
        {"entrada un byte mas alla del cuerpo", cabecera_paquete({{1, 0, 10}, {2, 90, 11}}, 11)},
        {"entrada repetida y tapada, pero fuera", cabecera_paquete({{3, 95, 6}, {3, 0, 1}}, 6)},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Resultado r = combinar(caso.cabecera, cuerpo, {{5, {1, 2, 3}}});
        EXPECT_FALSE(r.combinado);
        EXPECT_EQ(r.cabecera, kv::Bytes{0xEE});
        EXPECT_EQ(r.cuerpo, kv::Bytes{0xEE});
    }
    kv::Bytes salida;
    // The length alone would be enough for a minimal header, so it is the null pointer that gets
    // this refused.
    EXPECT_EQ(kv1_pk_combinar(nullptr, 48, nullptr, 0, {}, salida, salida), 0);
}

TEST(CombinarPaquete, MinimaYEntradaHastaElFinalSeAceptan) {
    const kv::Bytes minima = cabecera_paquete({}, 0);
    ASSERT_EQ(minima.size(), 48u);
    Resultado r = combinar(minima, {}, {});
    ASSERT_TRUE(r.combinado);
    EXPECT_EQ(r.cabecera, minima);
    EXPECT_TRUE(r.cuerpo.empty());

    // 90 + 10 ends exactly at the body's 100 bytes, the last position that is accepted.
    const kv::Bytes justa = cabecera_paquete({{1, 90, 10}}, 10);
    r = combinar(justa, relleno(100, 7), {});
    ASSERT_TRUE(r.combinado);
    EXPECT_EQ(r.cabecera, justa);
    EXPECT_EQ(r.cuerpo, relleno(100, 7));
}

TEST(CombinarPaquete, ReemplazaAnadeRellenaYOrdena) {
    // Entries 5 and 2 out of order, trailing bytes after the table.
    const kv::Bytes cabecera = cabecera_paquete({{5, 0, 40}, {2, 40, 60}}, 60, "COLA");
    const kv::Bytes cuerpo = relleno(100, 7);
    const kv::Bytes pieza2 = {0x21, 0x22, 0x23};
    const kv::Bytes pieza9 = relleno(70, 0x99);
    const Resultado r = combinar(cabecera, cuerpo, {{9, pieza9}, {2, pieza2}});
    ASSERT_TRUE(r.combinado);

    kv::Bytes cuerpo_esperado = cuerpo;
    cuerpo_esperado.resize(112, 0);  // 12 zero bytes up to the next multiple of 16
    cuerpo_esperado.insert(cuerpo_esperado.end(), pieza2.begin(), pieza2.end());
    // Piece 2 ends at 115 and is padded to 128, where piece 9 starts. Nothing is padded after the
    // last piece, so the body ends at 198. Pieces go in by number, although 9 was given first.
    cuerpo_esperado.resize(128, 0);
    cuerpo_esperado.insert(cuerpo_esperado.end(), pieza9.begin(), pieza9.end());
    EXPECT_EQ(r.cuerpo, cuerpo_esperado);

    // Piece 2 replaced in place in the table, piece 9 added, sorted; the old
    // bytes of piece 2 stay in the body, unreferenced.
    EXPECT_EQ(tabla(r.cabecera), (std::vector<EntradaPaquete>{{2, 112, 3}, {5, 0, 40}, {9, 128, 70}}));
    EXPECT_EQ(kv::u32(r.cabecera, 16), 48u + 36u + 4u);
    EXPECT_EQ(r.cabecera.size(), 48u + 36u + 4u);
    EXPECT_EQ(kv::u16(r.cabecera, 22), 3u);
    EXPECT_EQ(kv::u32(r.cabecera, 28), 70u) << "the largest piece grows";
    EXPECT_EQ(std::string(r.cabecera.end() - 4, r.cabecera.end()), "COLA");
    // Every uninterpreted header byte is kept.
    for (std::size_t i : {7, 15, 20, 21, 24, 27, 32, 47}) EXPECT_EQ(r.cabecera[i], cabecera[i]) << i;
}

TEST(CombinarPaquete, PiezaMenorNoCambiaElMayorNiLaCuenta) {
    const kv::Bytes cabecera = cabecera_paquete({{5, 0, 40}, {2, 40, 60}}, 60);
    const Resultado r = combinar(cabecera, relleno(112, 7), {{5, relleno(10, 1)}});
    ASSERT_TRUE(r.combinado);
    EXPECT_EQ(tabla(r.cabecera), (std::vector<EntradaPaquete>{{2, 40, 60}, {5, 112, 10}}));
    EXPECT_EQ(kv::u32(r.cabecera, 28), 60u);
    EXPECT_EQ(r.cuerpo.size(), 122u) << "112 is already a multiple of 16";
}

TEST(CombinarPaquete, SinPiezasReescribeLaCabecera) {
    // A repeated number keeps its later entry; the table comes out sorted.
    const kv::Bytes cabecera = cabecera_paquete({{7, 0, 4}, {3, 4, 4}, {7, 8, 2}}, 1, "xy");
    const Resultado r = combinar(cabecera, relleno(10, 0), {});
    ASSERT_TRUE(r.combinado);
    EXPECT_EQ(tabla(r.cabecera), (std::vector<EntradaPaquete>{{3, 4, 4}, {7, 8, 2}}));
    EXPECT_EQ(kv::u32(r.cabecera, 16), 48u + 24u + 2u);
    EXPECT_EQ(r.cabecera.size(), 48u + 24u + 2u);
    EXPECT_EQ(kv::u32(r.cabecera, 28), 1u) << "kept as given when no piece is added";
    EXPECT_EQ(r.cuerpo, relleno(10, 0));
}

}  // namespace
