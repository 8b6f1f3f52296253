#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "carpeta_temporal.hpp"
#include "plataforma.hpp"

namespace {

using Args = std::vector<std::string>;
namespace pl = kv::plataforma;

// Every argument, the program too, by the runtime's argument rules.
TEST(Linea, PartirComoElRuntimeDeWindows) {
    struct Caso {
        const char* linea;
        Args args;
    };
    const Caso casos[] = {
        {R"("C:\juego\bin\vantor.exe" "C:\juego\bios" --rom "C:\mis juegos\kv1.nds")",
         {R"(C:\juego\bin\vantor.exe)", R"(C:\juego\bios)", "--rom", R"(C:\mis juegos\kv1.nds)"}},
        // The program name can hold a quote, as a POSIX path can.
        {R"("/opt/a \"b\"/vantor" x)", {R"(/opt/a "b"/vantor)", "x"}},
        {R"("C:\a b\\" x y)", {R"(C:\a b\)", "x", "y"}},
        {R"(pro"gra ma" a)", {"progra ma", "a"}},
        {R"(  p a)", {"p", "a"}},
        // Blanks: runs of spaces and tabs separate, leading and trailing ones vanish.
        {"p  a\t\tb   ", {"p", "a", "b"}},
        {"p", {"p"}},
        {"", {""}},
        // Backslashes: literal unless before a quote.
        {R"(p a\b a\\b a\)", {"p", R"(a\b)", R"(a\\b)", R"(a\)"}},
        {R"(p a\"b)", {"p", R"(a"b)"}},          // 2N+1 before a quote: literal quote
        {R"(p a\\"b c")", {"p", R"(a\b c)"}},     // 2N: N backslashes, quote opens
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "a\\")", {"p", R"(a\)"}},
        // Quotes in the middle join, "" inside quotes is a literal quote.
        {R"(p a"b c"d)", {"p", "ab cd"}},
        {R"(p "a""b" c)", {"p", R"(a"b)", "c"}},
        {R"(p "" x)", {"p", "", "x"}},
        {R"(p "abc)", {"p", "abc"}},                // unterminated: runs to the end
        {R"(p a""b)", {"p", "ab"}},                 // "" outside quotes: open and close
    };
    for (const Caso& c : casos) EXPECT_EQ(pl::partir_linea(c.linea), c.args) << c.linea;
}

TEST(Linea, EntreComillasYUnirSeLeenDeVuelta) {
    EXPECT_EQ(pl::entre_comillas("/opt/mi juego/bios"), "\"/opt/mi juego/bios\"");
    EXPECT_EQ(pl::entre_comillas(R"(C:\bios\)"), R"("C:\bios\\")");
    EXPECT_EQ(pl::entre_comillas(R"(a\"b)"), R"("a\\\"b")");

    const Args casos[] = {
        {R"(/opt/juego "raro"/bin/vantor)", R"(fin\)"},
        {"/bin/vantor", "simple", "con espacio", "", "tab\there", R"(a"b)", R"(a\"b)", R"(fin\)", R"(\\srv\x\)",
         R"("")", "--opcion"},
        {R"(C:\mis juegos\bin\vantor.exe)", R"(C:\mis juegos\bios\)"},
    };
    for (const Args& args : casos) EXPECT_EQ(pl::partir_linea(pl::unir_linea(args)), args);
}

// An unbalanced quote would join everything after it into one argument.
TEST(Linea, ComillasCerradas) {
    const struct {
        const char* linea;
        bool cerradas;
    } casos[] = {
        {"", true},
        {"-v --x 1", true},
        {R"(--log "a b" --x)", true},
        {R"(--log "a b --x)", false},
        {R"(--log a\"b)", true},      // an escaped quote opens nothing
        {R"(--log "a""b")", true},     // "" inside quotes is a literal quote
        {R"(--log """)", false},
        {R"(--log "a\")", false},     // \" inside quotes is a literal quote too
        {R"(--log "a\\")", true},
    };
    for (const auto& c : casos) EXPECT_EQ(pl::comillas_cerradas(c.linea), c.cerradas) << c.linea;
}

// A process runs the runner when one of its leading words is the runner's
// file: itself, or through an interpreter or a wrapper with options first;
// a process that names it after another path (an editor, a copy) does not.
TEST(Linea, ArrancaSiUnaPalabraInicialEsElPrograma) {
    prueba::CarpetaTemporal t;
    const std::filesystem::path runner = t.escribir("bin/vantor", "x");
    const std::string r = pl::texto_utf8(runner), otro = pl::texto_utf8(t.escribir("otro.txt", "y"));
#ifdef _WIN32
    const std::string shell = "C:\\windows\\system32\\cmd.exe", opcion = "/c";
#else
    const std::string shell = "/bin/sh", opcion = "-e";
#endif
    const struct {
        const char* que;
        Args args;
        bool arranca;
    } casos[] = {
        {"the runner itself", {r, "--rom", "x.nds"}, true},
        {"through a shell with an option", {shell, opcion, r, "--segunda"}, true},
        {"through env and a bare command", {"/usr/bin/env", "python3", "-u", r}, true},
        {"relative to its folder", {shell, "bin/vantor"}, true},
        {"an editor of another file first", {"/usr/bin/editor", otro, r}, false},
        {"another program only", {shell, opcion, otro}, false},
        {"named too late", {"a", "b", "c", "d", "e", "f", "g", "h", r}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : casos) EXPECT_EQ(pl::arranca(c.args, runner, t.ruta()), c.arranca) << c.que;
    // Without the process's folder only full paths count.
    EXPECT_FALSE(pl::arranca({shell, "bin/vantor"}, runner, {}));
    EXPECT_TRUE(pl::arranca({shell, r}, runner, {}));
}

// Only a regular file that opens for reading has a size to give: a folder,
// a missing file or a FIFO (which would hold a reader) have none.
TEST(Archivos, TamanoLegibleSoloDeArchivosNormales) {
    prueba::CarpetaTemporal t;
    EXPECT_EQ(pl::tamano_legible(t.escribir("cinco.bin", "12345")), std::optional<std::uint64_t>(5));
    EXPECT_EQ(pl::tamano_legible(t.escribir("vacio.bin", "")), std::optional<std::uint64_t>(0));
    EXPECT_FALSE(pl::tamano_legible(t.ruta()));
    EXPECT_FALSE(pl::tamano_legible(t / "no_existe.bin"));
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((t / "tubo").c_str(), 0600), 0);
    EXPECT_FALSE(pl::tamano_legible(t / "tubo"));
#endif
}

}  // namespace
