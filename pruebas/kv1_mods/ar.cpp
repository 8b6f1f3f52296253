// The cheat interpreter on the simulated DS memory, grouped by code type.
#include <gtest/gtest.h>

#include <vector>

#include "memoria_ds.hpp"
#include "trucos.hpp"

namespace {

namespace mem = kv::memoria_ds;
using Palabras = std::vector<std::uint32_t>;

constexpr std::uint32_t marca = 0x02000FF0;  // where tests store the data register

// These helpers go straight to the buffer, with the address made relative to the start of main
// memory, so what a test prepares or inspects does not add to mem::accesos().
void poner32(std::uint32_t d, std::uint32_t v) { kv::poner_u32(mem::principal(), d - mem::inicio, v); }
std::uint32_t leer32(std::uint32_t d) { return kv::u32(mem::principal(), d - mem::inicio); }
std::uint8_t leer8(std::uint32_t d) { return kv::u8(mem::principal(), d - mem::inicio); }

// Runs one code as the whole list and returns whether it finished within the budget; without a
// second argument it gets the allowance of a frame.
bool ejecutar(const Palabras& palabras, std::uint64_t presupuesto = kv1::presupuesto_por_fotograma) {
    return kv1::ar_ejecutar({palabras}, kv1::ar_mem(mem::host_mem()), presupuesto);
}

// The left side is taken by value and extended, so shared fragments such as `contar` and `fin` can
// be reused in several cases.
Palabras operator+(Palabras a, const Palabras& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs `lineas` followed by "data = 1" under whatever condition they left
// open; true when that line ran.
bool se_cumple(const Palabras& lineas) {
    poner32(marca, 0);
    // D5 runs only if the condition holds. D0 then closes it, so the store runs either way and
    // leaves 1 or 0. D3 clears the offset first because D6 adds it to the address, and some
    // callers leave one set.
    ejecutar(lineas + Palabras{0xD5000000, 1, 0xD0000000, 0, 0xD3000000, 0, 0xD6000000, marca});
    return leer32(marca) == 1;
}

// A code and the word it must leave at one address.
struct CasoDePalabra {
    const char* nombre;
    Palabras codigo;
    std::uint32_t direccion, esperado;
};

class Ar : public testing::Test {
protected:
    // Clears memory once per test. Tests that loop over cases and expect untouched words to be
    // zero clear it again for each case.
    void SetUp() override { mem::borrar(); }
};

TEST_F(Ar, Escrituras) {
    struct Caso {
        const char* nombre;
        Palabras codigo;
        std::uint32_t esperado;  // the word at 0x02000100, which starts as all ones
    };
    // The narrow writes must keep the rest of the word, so 0xCCDD over all ones gives 0xFFFFCCDD.
    // In the last case 0x02000200 + 0xFFFFFF00 overflows 32 bits and lands on 0x02000100.
    const Caso casos[] = {
        {"0: 32 bits en X", {0x02000100, 0x12345678}, 0x12345678},
        {"1: 16 bits bajos", {0x12000100, 0xAABBCCDD}, 0xFFFFCCDD},
        {"2: 8 bits bajos", {0x22000100, 0xAABBCCDD}, 0xFFFFFFDD},
        {"X + offset", {0xD3000000, 0x100, 0x02000000, 0x11}, 0x11},
        {"X + offset da la vuelta a 32 bits", {0xD3000000, 0xFFFFFF00, 0x02000200, 0x22}, 0x22},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        poner32(0x02000100, 0xFFFFFFFF);
        EXPECT_TRUE(ejecutar(caso.codigo));
        EXPECT_EQ(leer32(0x02000100), caso.esperado);
    }
}

TEST_F(Ar, Condiciones) {
    // The word at 0x02000100 is 0xABCD12FF: its halfword is 0x12FF.
    struct Caso {
        std::uint32_t tipo, valor_b;
        bool cumple;
    };
    // B is the left operand: type 3 asks whether B is greater than the word, 4 less, 5 equal and 6
    // different, and types 7 to A ask the same of the halfword. With 0x00FF in B's high half,
    // 0x12FF is read as 0x1200, so 0x1201 is greater and 0x1200 is equal.
    const Caso casos[] = {
        {0x3, 0xABCD1300, true},  {0x3, 0xABCD12FF, false}, {0x3, 0x00000001, false},  // unsigned
        {0x4, 0xABCD12FE, true},  {0x4, 0xABCD12FF, false}, {0x4, 0xFFFFFFFF, false},
        {0x5, 0xABCD12FF, true},  {0x5, 0xABCD12FE, false},
        {0x6, 0xABCD12FE, true},  {0x6, 0xABCD12FF, false},
        // 16-bit tests: the high half of B masks bits out of the halfword read.
        {0x9, 0x000012FF, true},  {0x9, 0x00FF1200, true},  {0x9, 0x00001200, false},
        {0x7, 0x00FF1201, true},  {0x7, 0x00FF1200, false}, {0x7, 0x00001300, true},
        {0x8, 0x00FF11FF, true},  {0x8, 0x00FF1200, false}, {0x8, 0x00001300, false},
        {0xA, 0x00FF1200, false}, {0xA, 0x00001200, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << caso.tipo << " " << caso.valor_b);
        poner32(0x02000100, 0xABCD12FF);
        // The type goes in the top four bits of the first word, so type 3 at this address is
        // 0x32000100.
        EXPECT_EQ(se_cumple({(caso.tipo << 28) | 0x02000100, caso.valor_b}), caso.cumple);
    }
}

// A condition whose address is 0 reads at the offset instead. In the second check, adding the
// offset would read the 9 at 0x02000400 instead of the 5 at 0x02000300, and the test would fail.
TEST_F(Ar, DireccionCeroLeeElOffsetYLaOtraNoLoSuma) {
    poner32(0x02000100, 5);
    poner32(0x02000300, 5);
    poner32(0x02000400, 9);
    EXPECT_TRUE(se_cumple({0xD3000000, 0x02000100, 0x50000000, 5}));
    EXPECT_TRUE(se_cumple({0xD3000000, 0x100, 0x52000300, 5})) << "X alone, not X + offset";
    EXPECT_TRUE(se_cumple({0xD3000000, 0x02000100, 0x90000000, 5})) << "16-bit tests too";
}

// Conditions met while not executing still have to be counted, or the first D0 would close the
// outer one and 0x02000204 would be written. The two accesses are the outer condition's read and
// the final write.
TEST_F(Ar, CondicionFalsaNoLeeMemoriaYSusD0QuedanEquilibrados) {
    poner32(0x02000104, 7);
    ejecutar({0x52000100, 1,            // false
              0x52000104, 7,            // would hold, but is not even read
              0x02000200, 1,            //
              0xD0000000, 0,            // closes the inner one
              0x02000204, 2,            // still under the false outer one
              0xD0000000, 0,            //
              0x02000208, 3});
    EXPECT_EQ(leer32(0x02000200), 0u);
    EXPECT_EQ(leer32(0x02000204), 0u);
    EXPECT_EQ(leer32(0x02000208), 3u);
    EXPECT_EQ(mem::accesos(), 2u) << "one read, one write";
}

// The load address is 0x02000000 plus the old offset 0x100. The word found there, 0x02000300,
// replaces the offset, so the write at 0x10 lands on 0x02000310.
TEST_F(Ar, CargaDeOffsetSumaElOffsetAnterior) {
    poner32(0x02000100, 0x02000300);
    ejecutar({0xD3000000, 0x100, 0xB2000000, 0, 0x00000010, 0x77});
    EXPECT_EQ(leer32(0x02000310), 0x77u);
}

TEST_F(Ar, BuclesCorrenBMasUnaVezOUnaSolaBajoCondicionFalsa) {
    struct Caso {
        const char* nombre;
        Palabras codigo;
        std::uint32_t vueltas;
    };
    // Adds one to the data register per pass, so the value stored after the code is the number of
    // passes.
    const Palabras contar = {0xD4000000, 1};
    const Palabras fin = {0xD1000000, 0};
    // The block runs once and then repeats B times, so nested loops with 1 and 2 give 2 × 3 = 6
    // passes. The jump back belongs to D1: without it the block runs once whatever B says.
    const Caso casos[] = {
        {"B = 2", Palabras{0xC0000000, 2} + contar + fin, 3},
        {"B = 0", Palabras{0xC0000000, 0} + contar + fin, 1},
        {"anidados", Palabras{0xC0000000, 1, 0xC0000000, 2} + contar + fin + fin, 6},
        {"sin D1 al final", Palabras{0xC0000000, 5} + contar, 1},
        // A C line met while not executing gets no repeats, even when a D0
        // inside its block closes the false condition.
        {"C bajo condicion falsa que se cierra dentro",
         Palabras{0x52000100, 1, 0xC0000000, 2, 0xD0000000, 0} + contar + fin, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        poner32(marca, 0);
        ejecutar(caso.codigo + Palabras{0xD3000000, 0, 0xD6000000, marca});
        EXPECT_EQ(leer32(marca), caso.vueltas);
    }

    // Inside a false condition: the block is walked once and writes nothing;
    // its D1 then drops the condition, so the line after it runs.
    poner32(marca, 0);
    ejecutar({0x52000100, 1, 0xC0000000, 2, 0x02000200, 1, 0xD4000000, 1, 0xD1000000, 0, 0x02000204, 5,
              0xD6000000, marca});
    EXPECT_EQ(leer32(0x02000200), 0u);
    EXPECT_EQ(leer32(0x02000204), 5u);
    EXPECT_EQ(leer32(marca), 0u);
}

// Both loop ends repeat the block; they differ in what remains after the last pass. D1 keeps the
// offset and the data register, and D2 sets both to zero.
TEST_F(Ar, D1GuardaOffsetYDatoYD2LosPoneACero) {
    for (std::uint32_t fin : {0xD1000000u, 0xD2000000u}) {
        SCOPED_TRACE(fin == 0xD1000000u ? "D1" : "D2");
        mem::borrar();
        // Filled with ones so that the zero stored after D2 can be told from a word that was not
        // written.
        poner32(0x02000200, 0xFFFFFFFF);
        // The offset goes from 0 to 4 to 8 in the two passes. After D1 the last store therefore
        // falls on 0x02000208, and after D2 on 0x02000200.
        ejecutar({0xD5000000, 9,            // data = 9
                  0xC0000000, 1,            // twice:
                  0xD6000000, 0x02000100,   //   store data, offset += 4
                  fin, 0,                   //
                  0xD6000000, 0x02000200}); // after the loop
        // D6 twice writes two consecutive words.
        EXPECT_EQ(leer32(0x02000100), 9u);
        // The second word matters for D2 as well: a 9 here shows that the registers are cleared
        // after the last pass and not between passes.
        EXPECT_EQ(leer32(0x02000104), 9u);
        if (fin == 0xD1000000u) {
            EXPECT_EQ(leer32(0x02000208), 9u) << "offset 8 and data 9 kept";
            EXPECT_EQ(leer32(0x02000200), 0xFFFFFFFFu);
        } else {
            EXPECT_EQ(leer32(0x02000200), 0u) << "offset and data back to 0";
        }
    }
}

TEST_F(Ar, CondicionesDentroDeBucles) {
    // A four-entry table walked with the offset; a test at address 0 reads
    // the current entry. The loop end runs only while the code executes, so
    // without a D0 a false entry ends the loop.
    const Palabras con_d0 = {0xD3000000, 0x020000FC, 0xC0000000, 3, 0xDC000000, 4, 0x50000000, 1,
                             0x00000100, 0xEE,       0xD0000000, 0, 0xD1000000, 0};
    // The offset starts one entry before the table because DC adds 4 at the top of the block. The
    // write at 0x100 plus the offset marks 0x02000200 for the entry at 0x02000100, and so on.
    const Palabras sin_d0 = {0xD3000000, 0x020000FC, 0xC0000000, 3, 0xDC000000, 4,
                             0x50000000, 1,          0x00000100, 0xEE, 0xD1000000, 0};
    struct Caso {
        const char* nombre;
        Palabras codigo;
        std::vector<std::uint32_t> marcas;
    };
    // The second entry is 0. With D0 the loop goes on and marks the third and fourth; without it
    // D1 is met under a false condition, so it closes the condition and does not repeat.
    const Caso casos[] = {{"con D0", con_d0, {0xEE, 0, 0xEE, 0xEE}}, {"sin D0", sin_d0, {0xEE, 0, 0, 0}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mem::borrar();
        const std::uint32_t tabla[] = {1, 0, 1, 1};
        for (std::uint32_t i = 0; i < 4; ++i) poner32(0x02000100 + 4 * i, tabla[i]);
        ejecutar(caso.codigo);
        for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(leer32(0x02000200 + 4 * i), caso.marcas[i]) << i;
    }
}

TEST_F(Ar, SubtiposD) {
    // D6, D7 and D8 advance the offset by the size they store. In the combined case D7 writes
    // 0x1235 and moves on by 2, so D8 puts the low byte 0x35 in the third byte, giving 0x00351235.
    const CasoDePalabra casos[] = {
        {"D9 carga 32", {0xD9000000, 0x02000100, 0xD6000000, 0x02000200}, 0x02000200, 0xAABBCCDD},
        {"DA carga 16 sin signo", {0xDA000000, 0x02000100, 0xD6000000, 0x02000200}, 0x02000200, 0x0000CCDD},
        {"DB carga 8 sin signo", {0xDB000000, 0x02000100, 0xD6000000, 0x02000200}, 0x02000200, 0x000000DD},
        {"D9 suma el offset", {0xD3000000, 0x100, 0xD9000000, 0x02000000, 0xD3000000, 0, 0xD6000000, 0x02000200},
         0x02000200, 0xAABBCCDD},
        {"D5 D4 D7 D8: 16 bits y luego 8 dos bytes despues",
         {0xD5000000, 0x1234, 0xD4000000, 1, 0xD7000000, 0x02000200, 0xD8000000, 0x02000200},
         0x02000200, 0x00351235},
        {"DC suma al offset", {0xDC000000, 8, 0xDC000000, 4, 0xD5000000, 5, 0xD6000000, 0x02000200}, 0x0200020C, 5},
        {"D4 da la vuelta", {0xD5000000, 0xFFFFFFFF, 0xD4000000, 2, 0xD6000000, 0x02000200}, 0x02000200, 1},
        {"DD DE DF no hacen nada",
         {0xD5000000, 7, 0xDD000000, 1, 0xDE000000, 1, 0xDF000000, 1, 0xD6000000, 0x02000200}, 0x02000200, 7},
        {"el resto de A no cuenta en D", {0xD5FFFFFF, 3, 0xD6123456, 0x02000200}, 0x02000200, 3},
    };
    for (const CasoDePalabra& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Several expected words include bytes the code does not write, so each case has to start
        // from zeroed memory.
        mem::borrar();
        poner32(0x02000100, 0xAABBCCDD);
        ejecutar(caso.codigo);
        EXPECT_EQ(leer32(caso.direccion), caso.esperado);
    }
}

TEST_F(Ar, EscrituraDeBytesE) {
    // A write of 1 here shows where execution resumed: it appears only if the data lines were
    // skipped by the right amount.
    const std::uint32_t siguiente = 0x02000300;  // the line right after the data
    struct Caso {
        const char* nombre;
        Palabras codigo;
        std::vector<std::uint8_t> bytes;  // at 0x02000100 and on; 0xFF where untouched
        bool siguiente_corre;
    };
    // Data takes whole lines of eight bytes, so B = 5 skips one line and B = 9 skips two, and the
    // spare bytes are neither written nor run. Words are stored low byte first. The first case
    // subtracts 0x100 from the next address because the offset still applies to it.
    const Caso casos[] = {
        {"B = 5 con offset: una linea de datos",
         {0xD3000000, 0x100, 0xE2000000, 5, 0x44332211, 0x00000055, siguiente - 0x100, 1},
         {0x11, 0x22, 0x33, 0x44, 0x55, 0xFF},
         true},
        {"B = 9: dos lineas de datos",
         {0xE2000100, 9, 0x04030201, 0x08070605, 0x00000009, 0xD0000000, siguiente, 1},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF},
         true},
        {"B = 0: nada escrito, nada saltado", {0xE2000100, 0, siguiente, 1}, {0xFF}, true},
        {"el codigo acaba antes que los datos", {0xE2000100, 8, 0x44332211}, {0x11, 0x22, 0x33, 0x44, 0xFF}, false},
        // A data line that looks like D0 must be skipped, not obeyed.
        {"bajo condicion falsa salta igual",
         {0x52000000 | 0x100, 1, 0xE2000100, 5, 0xD0000000, 0, siguiente, 1},
         {0xFF},
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mem::borrar();
        // The fill exposes a write past the end: most lists finish with one 0xFF, the byte right
        // after the data, which must still be there.
        for (std::uint32_t i = 0; i < 16; ++i) mem::principal()[0x100 + i] = 0xFF;
        ejecutar(caso.codigo);
        for (std::size_t i = 0; i < caso.bytes.size(); ++i) EXPECT_EQ(leer8(0x02000100 + i), caso.bytes[i]) << i;
        EXPECT_EQ(leer32(siguiente), caso.siguiente_corre ? 1u : 0u);
    }
}

// The offset is the source and X the destination, with no offset added. B counts bytes, so five
// are copied and the second word keeps three zero bytes above 0x14.
TEST_F(Ar, CopiaFDesdeElOffsetAXSinOffset) {
    for (std::uint32_t i = 0; i < 8; ++i) mem::principal()[0x100 + i] = static_cast<std::uint8_t>(0x10 + i);
    ejecutar({0xD3000000, 0x02000100, 0xF2000200, 5});
    EXPECT_EQ(leer32(0x02000200), 0x13121110u);
    EXPECT_EQ(leer32(0x02000204), 0x00000014u);
}

TEST_F(Ar, CodigosDesequilibradosYCortos) {
    // Unbalanced codes must end normally and leave later lines working. In the D2 case a kept
    // offset would send the write to 0x02000210; in the unclosed case memory is zero, so the
    // equality with 0 holds and the write runs.
    const CasoDePalabra casos[] = {
        {"D0 y D1 sin nada abierto", {0xD0000000, 0, 0xD1000000, 0, 0x02000200, 1}, 0x02000200, 1},
        {"D2 sin bucle pone el offset a 0", {0xD3000000, 0x10, 0xD2000000, 0, 0x02000200, 1}, 0x02000200, 1},
        {"D1 sin bucle cierra las condiciones", {0x52000100, 1, 0xD1000000, 0, 0x02000200, 1}, 0x02000200, 1},
        {"C y condicion sin cerrar", {0xC0000000, 3, 0x52000100, 0, 0x02000200, 1}, 0x02000200, 1},
        {"palabra suelta al final ignorada", {0x02000200, 1, 0x02000204}, 0x02000200, 1},
        {"una sola palabra no hace nada", {0x02000200}, 0x02000200, 0},
    };
    for (const CasoDePalabra& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mem::borrar();
        EXPECT_TRUE(ejecutar(caso.codigo));
        EXPECT_EQ(leer32(caso.direccion), caso.esperado);
    }
    // A code with no words at all also counts as finished.
    EXPECT_TRUE(ejecutar({}));
}

// Lines and memory accesses are charged to the same budget, one unit each, so two writes cost 4.
// With 3, the second line has no unit left for its access, and the first write stays in memory.
TEST_F(Ar, PresupuestoCortaSoloLoQueSePasa) {
    // Two writes: two lines and two accesses.
    const Palabras dos = {0x02000200, 1, 0x02000204, 2};
    EXPECT_TRUE(ejecutar(dos, 4));
    EXPECT_EQ(leer32(0x02000204), 2u);
    mem::borrar();
    EXPECT_FALSE(ejecutar(dos, 3));
    EXPECT_EQ(leer32(0x02000200), 1u);
    EXPECT_EQ(leer32(0x02000204), 0u);

    struct Caso {
        const char* nombre;
        Palabras codigo;
        bool cabe_en_un_fotograma;
    };
    // The loop without accesses can be stopped only by the charge per line, and the copy, which is
    // a single repeated line of work, only by the charge per access.
    const Caso casos[] = {
        {"bucle de miles de millones", {0xC0000000, 0xFFFFFFFF, 0x02000200, 1, 0xD1000000, 0}, false},
        {"bucle sin accesos", {0xC0000000, 0xFFFFFFFF, 0xD4000000, 1, 0xD1000000, 0}, false},
        {"copia de miles de millones", {0xD3000000, 0x02000000, 0xF2100000, 0xFFFFFFFF}, false},
        // E stops where the code ends: 8,000 bytes fit in the real budget.
        {"E de miles de millones", Palabras{0xE2000000, 0xFFFFFFFF} + Palabras(2000, 0x01010101), true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        mem::borrar();
        // The small budget must stop all four codes, including the one that fits in a frame, and
        // the accesses made up to that point must not exceed it.
        EXPECT_FALSE(ejecutar(caso.codigo, 1000));
        EXPECT_LE(mem::accesos(), 1000u);
        EXPECT_EQ(ejecutar(caso.codigo), caso.cabe_en_un_fotograma);
    }
}

}  // namespace
