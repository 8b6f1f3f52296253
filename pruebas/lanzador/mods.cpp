#include <gtest/gtest.h>

#include "carpeta_temporal.hpp"
#include "lanzador.hpp"

namespace {

namespace fs = std::filesystem;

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
    c.dir.escribir("mods/mods.cfg", "# cabecera\n  B  \n#A\n\nA\r\nB\nfantasma\n");
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"B*", "A*", "AB", "C", "D"}));

    // Switching C on keeps its place in the list and writes it last.
    c.L.mods[3].activo = true;
    c.L.guardar_mods();
    EXPECT_EQ(c.dir.leer_texto("mods/mods.cfg"), "# Un mod activo por linea, en orden (el ultimo gana)\nB\nA\nC\n");
    EXPECT_EQ(c.L.aviso_frames, 90);
    c.L.cargar_mods();
    EXPECT_EQ(c.carpetas(), (std::vector<std::string>{"B*", "A*", "C*", "AB", "D"}));
}

}  // namespace
