#include <gtest/gtest.h>

#include "carpeta_temporal.hpp"
#include "lanzador.hpp"
#include "mods_cfg.hpp"
#include "plataforma.hpp"

namespace {

namespace fs = std::filesystem;
namespace pl = kv::plataforma;

struct Catalogo {
    prueba::CarpetaTemporal dir;
    lanz::Lanzador L;

    explicit Catalogo(std::initializer_list<const char*> carpetas = {}) {
        L.dir_mods = dir / "mods";
        L.dir_datos = dir / "datos";
        for (const char* c : carpetas) fs::create_directories(dir / "mods" / c);
    }
    std::vector<std::string> carpetas() const {
        std::vector<std::string> r;
        for (const auto& m : L.mods) r.push_back(m.carpeta + (m.activo ? "*" : ""));
        return r;
    }
};

TEST(Mods, SinCarpetaOSinArchivosDaCatalogoVacio) {
    Catalogo c;
    c.L.cargar_mods();
    EXPECT_TRUE(c.L.mods.empty());
    fs::create_directories(c.dir / "mods");
    c.dir.escribir("mods/mods.cfg", "A\n");
    c.L.cargar_mods();
    EXPECT_TRUE(c.L.mods.empty());  // a listed name without its folder is ignored
}

TEST(Mods, ReglaDeIdiomaDeModTxt) {
    struct Caso {
        const char* idioma;
        const char* txt;
        const char* nombre;
        const char* descripcion;
    };
    const Caso casos[] = {
        {"es", "nombre=Nombre\nnombre_en=Name\n", "Nombre", ""},
        {"en", "nombre=Nombre\nnombre_en=Name\n", "Name", ""},
        {"fr", "nombre=Nombre\nnombre_en=Name\n", "Name", ""},
        {"fr", "nombre=Nombre\n", "Nombre", ""},
        {"en", "nombre=Nombre\nnombre_en=\n", "m", ""},  // empty English name: the folder name
        {"en", "descripcion=Larga\ndescripcion_en=Long\n", "m", "Long"},
        {"en", "desbloqueo_en=Win the cup\n", "m", "How to get it: Win the cup"},
        {"es", "descripcion=Texto\ndesbloqueo=Gana la copa\n", "m", "Texto\n\nCómo se consigue: Gana la copa"},
        {"es", "desbloqueo=\n", "m", ""},
        {"en", "", "m", ""},
    };
    for (const Caso& caso : casos) {
        Catalogo c({"m"});
        c.L.idioma = caso.idioma;
        c.dir.escribir("mods/m/mod.txt", caso.txt);
        c.L.cargar_mods();
        ASSERT_EQ(c.L.mods.size(), 1u);
        EXPECT_EQ(c.L.mods[0].nombre, caso.nombre) << caso.idioma << " " << caso.txt;
        EXPECT_EQ(c.L.mods[0].descripcion, caso.descripcion) << caso.idioma << " " << caso.txt;
    }
}

TEST(Mods, OrdenLecturaYGuardado) {
    Catalogo c({"D", "C", "A", "B", "AB"});
    c.dir.escribir("mods/no_es_carpeta", "x");
    // "  B" (leading blanks belong to the name) names no folder here.
    c.dir.escribir("mods/mods.cfg", "# cabecera\n  B  \nB \t\n#A\n\nA\r\nB\nfantasma\n");
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"B*", "A*", "AB", "C", "D"}));

    // Switching C on keeps its place in the list and writes it last.
    c.L.mods[3].activo = true;
    c.L.guardar_mods();
    EXPECT_EQ(c.dir.leer_texto("mods/mods.cfg"), std::string(kv::kCabeceraModsCfg) + "\nB\nA\nC\n");
    EXPECT_EQ(c.L.aviso_frames, 90);
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"B*", "A*", "C*", "AB", "D"}));
}

// The one reading rule of mods.cfg, shared by the launcher and the library.
TEST(ModsCfg, UnaReglaDeLectura) {
    using V = std::vector<std::string>;
    struct Caso {
        const char* texto;
        V activos;
        V rechazados;
    };
    const Caso casos[] = {
        {"# cabecera\na\n\n#b\n", {"a"}, {}},
        // Trailing blanks, tabs and CRs are cut; leading ones belong to the name.
        {"a \t\r\n  b\n\tc\r\n", {"a", "  b", "\tc"}, {}},
        {" \t\r\n   \n", {}, {}},
        {"  #x\n", {"  #x"}, {}},
        {"a\na\n", {"a", "a"}, {}},
        // Only plain folder names: nothing outside the mods folder.
        {"/usr\n../datos\n.\n..\n..\\x\nsub/a\nC:\\juego\nC:x\nok\n",
         {"ok"},
         {"/usr", "../datos", ".", "..", "..\\x", "sub/a", "C:\\juego", "C:x"}},
        {"...\n.a\n", {"...", ".a"}, {}},
    };
    for (const Caso& c : casos) {
        const kv::ModsCfg cfg = kv::leer_mods_cfg_texto(c.texto);
        EXPECT_EQ(cfg.activos, c.activos) << c.texto;
        EXPECT_EQ(cfg.rechazados, c.rechazados) << c.texto;
    }
}

TEST(ModsCfg, NombresQueElArchivoNoPuedeGuardar) {
    struct Caso {
        const char* nombre;
        kv::NombreMod esperado;
    };
    const Caso casos[] = {
        {"mod", kv::NombreMod::valido},          {" mod", kv::NombreMod::valido},
        {"m o d", kv::NombreMod::valido},        {"#mod", kv::NombreMod::no_cabe},
        {"mod ", kv::NombreMod::no_cabe},        {"mod\t", kv::NombreMod::no_cabe},
        {"a\nb", kv::NombreMod::no_cabe},        {"a\rb", kv::NombreMod::no_cabe},
        {"", kv::NombreMod::no_es_carpeta},      {".", kv::NombreMod::no_es_carpeta},
        {"..", kv::NombreMod::no_es_carpeta},    {"a\\b", kv::NombreMod::no_es_carpeta},
        {"a:b", kv::NombreMod::no_es_carpeta},
    };
    for (const Caso& c : casos) EXPECT_EQ(kv::revisar_nombre_mod(c.nombre), c.esperado) << c.nombre;

    // What the file cannot hold is left out rather than written as another name.
    EXPECT_EQ(kv::texto_mods_cfg({"a", "#b", "c ", "d\ne", "..", " f"}, "\n"),
              std::string(kv::kCabeceraModsCfg) + "\na\n f\n");
}

// A folder whose name mods.cfg cannot hold is listed, but it cannot be
// switched on: the menu would show it on and the file would lose it.
TEST(Mods, CarpetaQueModsCfgNoPuedeNombrarNoSeActiva) {
    struct Caso {
        const char* carpeta;
        bool solo_posix;  // Windows cannot name such a folder at all
        std::string lanz::Textos::*aviso;
    };
    const Caso casos[] = {
        {"#almohadilla", false, &lanz::Textos::nombre_no_cabe},
        {"blanco al final ", true, &lanz::Textos::nombre_no_cabe},
        {"salto\nde linea", true, &lanz::Textos::nombre_no_cabe},
        {"barra\\invertida", true, &lanz::Textos::nombre_no_carpeta},
    };
    for (const Caso& caso : casos) {
#ifdef _WIN32
        if (caso.solo_posix) continue;
#endif
        SCOPED_TRACE(caso.carpeta);
        Catalogo c({caso.carpeta, "bien"});
        c.dir.escribir("mods/mods.cfg", "bien\n");
        c.L.textos = lanz::textos_para("en");
        c.L.cargar_mods();
        ASSERT_EQ(c.L.mods.size(), 2u);
        ASSERT_EQ(c.L.mods[1].carpeta, caso.carpeta);
        c.L.pagina = 1;
        c.L.seleccion = 1;
        c.L.cambiar(+1);
        EXPECT_FALSE(c.L.mods[1].activo);
        EXPECT_FALSE(c.L.aviso.empty());
        EXPECT_EQ(c.L.aviso, c.L.textos.*caso.aviso);
        EXPECT_GT(c.L.aviso_frames, 0);
        EXPECT_EQ(c.dir.leer("mods/mods.cfg"), "bien\n") << "mods.cfg was rewritten";
        // The detail page's button says the same.
        c.L.aviso.clear();
        c.L.pagina = 4;
        c.L.mod_detalle = 1;
        c.L.seleccion = 0;
        c.L.aceptar();
        EXPECT_FALSE(c.L.mods[1].activo);
        EXPECT_EQ(c.L.aviso, c.L.textos.*caso.aviso);
    }
}

TEST(Mods, CarpetasConLetrasDeCualquierIdiomaSeListanYSeActivan) {
    Catalogo c;
    for (const char* carpeta : {"Begoña", "Łukasz"}) fs::create_directories(c.L.dir_mods / pl::ruta_utf8(carpeta));
    c.dir.escribir(c.L.dir_mods / pl::ruta_utf8("Begoña") / "mod.txt", "nombre=Camisetas de Begoña\n");
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"Begoña", "Łukasz"}));
    EXPECT_EQ(c.L.mods[0].nombre, "Camisetas de Begoña");

    c.L.mods[1].activo = true;
    c.L.guardar_mods();
    EXPECT_EQ(c.dir.leer_texto("mods/mods.cfg"), "# Un mod activo por linea, en orden (el ultimo gana)\nŁukasz\n");
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"Łukasz*", "Begoña"}));
}

}  // namespace

namespace {

// Inactive mods are listed by the names shown (folded, numbers by value),
// whatever their folders are called; the active ones keep the load order.
TEST(Mods, InactivosPorNombreMostrado) {
    Catalogo c({"z_activo", "x10", "x2", "x1", "sin_txt", "acento", "mayus"});
    c.dir.escribir("mods/x10/mod.txt", "nombre=Extra 10\n");
    c.dir.escribir("mods/x2/mod.txt", "nombre=Extra 2\n");
    c.dir.escribir("mods/x1/mod.txt", "nombre=Extra 1\n");
    c.dir.escribir("mods/acento/mod.txt", "nombre=Élite\n");
    c.dir.escribir("mods/mayus/mod.txt", "nombre=ZETA\n");
    c.dir.escribir("mods/mods.cfg", "z_activo\n");
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"z_activo*", "acento", "x1", "x2", "x10", "sin_txt", "mayus"}));
}

}  // namespace
