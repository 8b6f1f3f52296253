#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "archivo_comprimido.hpp"
#include "carpeta_temporal.hpp"
#include "instalar.hpp"
#include "lanzador.hpp"
#include "plataforma.hpp"

namespace {

namespace fs = std::filesystem;
namespace ins = lanz::instalar;
namespace pl = kv::plataforma;
using prueba::EntradaArchivo;
using Error = ins::Error;

// Every path below `raiz`, with a file's size: what "nothing else changed" compares.
std::set<std::string> arbol(const fs::path& raiz) {
    std::set<std::string> r;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(raiz, ec), fin; !ec && it != fin; it.increment(ec)) {
        std::string linea = pl::texto_utf8(it->path().lexically_relative(raiz));
        if (it->is_regular_file()) linea += " " + std::to_string(it->file_size());
        r.insert(linea);
    }
    return r;
}

void escribir(const fs::path& ruta, const std::string& bytes) {
    fs::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << bytes;
}

EntradaArchivo archivo(std::string ruta, std::string datos = "x") { return {std::move(ruta), std::move(datos)}; }

TEST(Instalar, ModsHalladosEnCadaFormato) {
    struct Caso {
        const char* que;
        const char* nombre;  // the archive's file name, without its extension
        std::vector<EntradaArchivo> entradas;
        std::vector<std::string> instalados;
        std::vector<std::string> archivos;  // that must be there afterwards, from the mods folder
    };
    const std::vector<Caso> casos = {
        {"mod at the top", "Kits nuevos",
         {archivo("mod.txt", "nombre=Kits"), archivo("data_qx/pic2d/kit/k.bin", "KITS")},
         {"Kits nuevos"},
         {"Kits nuevos/mod.txt", "Kits nuevos/data_qx/pic2d/kit/k.bin"}},
        {"under one folder, a read-me beside it", "descarga",
         {archivo("LEEME.txt"), {"Mi Mod/", "", EntradaArchivo::carpeta}, archivo("Mi Mod/trucos.txt"),
          archivo("Mi Mod/data_qx/a.bin")},
         {"Mi Mod"},
         {"Mi Mod/trucos.txt", "Mi Mod/data_qx/a.bin"}},
        {"two mods under one folder", "pack",
         {archivo("pack/uno/mod.txt"), archivo("pack/dos/data_qx/b.bin"), archivo("pack/dos/pk/eve/3.bin")},
         {"dos", "uno"},
         {"uno/mod.txt", "dos/data_qx/b.bin", "dos/pk/eve/3.bin"}},
        {"two mods at the top", "varios",
         {archivo("uno/parches.txt"), archivo("dos/mod.txt"), archivo("__MACOSX/dos/._mod.txt")},
         {"dos", "uno"},
         {"uno/parches.txt", "dos/mod.txt"}},
        {"a name mods.cfg cannot hold", "#Nuevo mod ", {archivo("mod.txt")}, {"Nuevo mod"}, {"Nuevo mod/mod.txt"}},
    };
    for (const char* formato : {"zip", "7z", "tar.xz"}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(formato) + ": " + c.que);
            prueba::CarpetaTemporal dir;
            const fs::path fuente = dir / (std::string(c.nombre) + "." + formato);
            escribir(fuente, prueba::hacer_archivo(formato, c.entradas));
            const ins::Examen ex = ins::examinar(fuente, dir / "mods");
            ASSERT_EQ(ex.error, Error::ninguno) << ex.detalle;
            const ins::Resultado r = ins::ejecutar(ex, dir / "mods", dir / "datos", ins::Decision::ambos);
            ASSERT_EQ(r.error, Error::ninguno) << r.detalle;
            std::vector<std::string> instalados = r.instalados;
            std::sort(instalados.begin(), instalados.end());
            EXPECT_EQ(instalados, c.instalados);
            for (const std::string& a : c.archivos) EXPECT_TRUE(fs::is_regular_file(dir / "mods" / pl::ruta_utf8(a))) << a;
            // Only the mods: no read-me, no temporary folder.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir / "mods"), {}), static_cast<long>(c.instalados.size()));
        }
    }
}

TEST(Instalar, NombresDeCarpeta) {
    EXPECT_EQ(ins::nombre_de_fuente(pl::ruta_utf8("/d/Mi mod v2.tar.gz")), "Mi mod v2");
    EXPECT_EQ(ins::nombre_de_fuente(pl::ruta_utf8("/d/mod.v1.zip")), "mod.v1");
    EXPECT_EQ(ins::nombre_de_fuente(pl::ruta_utf8("/d/Carpeta/")), "Carpeta");
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"# Camisetas de Begoña ", "Camisetas de Begoña"},
        {"a:b\\c/d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"..", "mod"},
        {"   ", "mod"},
        {"con", "con_"},
        {"LPT1.txt", "LPT1.txt_"},
        {"línea\nrota\t", "línea_rota_"},
        {std::string("\xFF\xFEmal"), "__mal"},
        {std::string(100, 'a'), std::string(64, 'a')},
    };
    for (const auto& [entra, sale] : casos) {
        EXPECT_EQ(ins::nombre_para_carpeta(entra), sale) << entra;
        EXPECT_EQ(kv::revisar_nombre_mod(ins::nombre_para_carpeta(entra)), kv::NombreMod::valido) << entra;
    }
}

// Each hostile archive is refused by the examination, and also by the
// unpacking itself when handed it as if the examination had passed (the file
// may change in between): with its reason, and nothing written anywhere.
TEST(Instalar, ArchivosHostilesRechazados) {
    prueba::CarpetaTemporal dir;
    const std::string fuera = pl::texto_utf8(dir / "fuera.txt");
    std::vector<EntradaArchivo> muchas;
    for (int i = 0; i < 100000; ++i) muchas.push_back({"mod/" + std::to_string(i), ""});
    const std::string bueno_xz = prueba::hacer_archivo("tar.xz", {archivo("mod.txt"), archivo("data_qx/a", std::string(200000, 'k'))});
    std::string bueno_zip = prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("data_qx/a", std::string(200000, 'k'))});
    struct Caso {
        const char* que;
        std::string bytes;
        std::set<Error> esperado;
    };
    const std::vector<Caso> casos = {
        {"../", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("../fuera.txt")}), {Error::ruta_sube}},
        {"../ in 7z", prueba::hacer_archivo("7z", {archivo("mod.txt"), archivo("data_qx/../../fuera.txt")}), {Error::ruta_sube}},
        // (On Windows the test folder's absolute path starts with its drive letter.)
        {"absolute", prueba::hacer_archivo("tar", {archivo("mod.txt"), archivo(fuera)}),
         {Error::ruta_absoluta, Error::ruta_unidad}},
        {"absolute, POSIX form", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("/tmp/fuera.txt")}),
         {Error::ruta_absoluta}},
        {"drive letter", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("C:fuera.txt")}), {Error::ruta_unidad}},
        {"symlink", prueba::hacer_archivo("zip", {archivo("mod.txt"), {"data_qx", "", EntradaArchivo::enlace, "/etc"}}),
         {Error::enlace}},
        {"hard link", prueba::hacer_archivo("tar", {archivo("mod.txt"), {"data_qx/a", "", EntradaArchivo::enlace_duro, "/etc/passwd"}}),
         {Error::enlace}},
        {"device", prueba::hacer_archivo("tar", {archivo("mod.txt"), {"data_qx/null", "", EntradaArchivo::dispositivo}}),
         {Error::dispositivo}},
        {"100,000 entries", prueba::hacer_archivo("tar", muchas), {Error::demasiadas_entradas}},
        {"ratio bomb", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("data_qx/ceros", std::string(32u << 20, '\0'))}),
         {Error::proporcion}},
        {"truncated tar.xz", bueno_xz.substr(0, bueno_xz.size() / 2), {Error::danado, Error::no_se_abre}},
        {"truncated zip", bueno_zip.substr(0, bueno_zip.size() / 2), {Error::danado, Error::no_se_abre}},
        {"encrypted", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("data_qx/a")}, "clave"), {Error::cifrado}},
        {"not an archive", "just some text\n", {Error::no_se_abre}},
        {"no mod in it", prueba::hacer_archivo("zip", {archivo("fotos/a.png")}), {Error::sin_mod}},
    };
    fs::create_directories(dir / "mods");
    escribir(dir / "mods/otro/mod.txt", "nombre=Otro");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const fs::path fuente = dir / "malo.zip";
        escribir(fuente, c.bytes);
        const std::set<std::string> antes = arbol(dir.ruta());
        const ins::Examen ex = ins::examinar(fuente, dir / "mods");
        EXPECT_TRUE(c.esperado.contains(ex.error)) << static_cast<int>(ex.error) << " " << ex.detalle;
        EXPECT_TRUE(ex.mods.empty());
        EXPECT_FALSE(ex.detalle.empty());
        ins::Examen forzado;
        forzado.fuente = fuente;
        forzado.mods = {{"", "forzado", false}};
        // The unpacking's own entry cap lowered: it writes every entry up to
        // the cap before it stops, and 20,000 files take minutes under Wine.
        ins::Limites limites;
        limites.entradas = 1000;
        const ins::Resultado r =
            ins::ejecutar(forzado, dir / "mods", dir / "datos", ins::Decision::ambos, nullptr, limites);
        if (ex.error == Error::sin_mod) continue;  // there the forged mod is a fine one
        EXPECT_NE(r.error, Error::ninguno);
        EXPECT_EQ(arbol(dir.ruta()), antes);
    }
}

TEST(Instalar, CarpetaComoFuente) {
    prueba::CarpetaTemporal dir;
    escribir(dir / "Descargas/Mi carpeta/mod.txt", "nombre=De carpeta");
    escribir(dir / "Descargas/Mi carpeta/data_qx/a.bin", "A");
    const ins::Examen ex = ins::examinar(dir / "Descargas/Mi carpeta", dir / "mods");
    ASSERT_EQ(ex.error, Error::ninguno) << ex.detalle;
    const ins::Resultado r = ins::ejecutar(ex, dir / "mods", dir / "datos", ins::Decision::ambos);
    ASSERT_EQ(r.error, Error::ninguno) << r.detalle;
    EXPECT_EQ(r.instalados, std::vector<std::string>{"Mi carpeta"});
    EXPECT_EQ(dir.leer("mods/Mi carpeta/data_qx/a.bin"), "A");
    EXPECT_TRUE(fs::exists(dir / "Descargas/Mi carpeta/mod.txt"));  // copied, not moved
#ifndef _WIN32
    // A link inside a folder is refused as in an archive.
    fs::create_directory_symlink("/etc", dir / "Descargas/Mi carpeta/data_qx/etc");
    EXPECT_EQ(ins::examinar(dir / "Descargas/Mi carpeta", dir / "mods").error, Error::enlace);
#endif
}

TEST(Instalar, UnaCarpetaQueYaExisteNuncaSeSobrescribe) {
    prueba::CarpetaTemporal dir;
    escribir(dir / "mods/Kits/mod.txt", "viejo");
    escribir(dir / "Kits.zip", prueba::hacer_archivo("zip", {archivo("mod.txt", "nuevo")}));
    const ins::Examen ex = ins::examinar(dir / "Kits.zip", dir / "mods");
    ASSERT_EQ(ex.mods.size(), 1u);
    EXPECT_TRUE(ex.mods[0].existe);

    ins::Resultado r = ins::ejecutar(ex, dir / "mods", dir / "datos", ins::Decision::ambos);
    EXPECT_EQ(r.instalados, std::vector<std::string>{"Kits (2)"});
    EXPECT_EQ(dir.leer("mods/Kits/mod.txt"), "viejo");
    EXPECT_EQ(dir.leer("mods/Kits (2)/mod.txt"), "nuevo");

    r = ins::ejecutar(ex, dir / "mods", dir / "datos", ins::Decision::reemplazar);
    EXPECT_EQ(r.instalados, std::vector<std::string>{"Kits"});
    EXPECT_EQ(r.reemplazados, std::vector<std::string>{"Kits"});
    EXPECT_EQ(dir.leer("mods/Kits/mod.txt"), "nuevo");
    std::vector<fs::path> anteriores;
    for (const auto& e : fs::directory_iterator(dir / "datos/mods_anteriores")) anteriores.push_back(e.path());
    ASSERT_EQ(anteriores.size(), 1u);
    EXPECT_TRUE(pl::texto_utf8(anteriores[0].filename()).starts_with("Kits 20"));  // with the date
    std::ifstream viejo(anteriores[0] / "mod.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(viejo), {}), "viejo");
}

TEST(Instalar, LimpiezaDeArranqueQuitaUnaInstalacionCortada) {
    prueba::CarpetaTemporal dir;
    escribir(dir / "mods/.kv_instalando-a1b2c3/0/data_qx/mitad.bin", "mi");
    escribir(dir / "mods/.kv_instalando-corto/mod.txt", "");  // not a name the install makes
    escribir(dir / "mods/Kits/mod.txt", "");
    pl::limpiar_instalaciones(dir / "mods");
    EXPECT_FALSE(fs::exists(dir / "mods/.kv_instalando-a1b2c3"));
    EXPECT_TRUE(fs::exists(dir / "mods/.kv_instalando-corto/mod.txt"));
    EXPECT_TRUE(fs::exists(dir / "mods/Kits/mod.txt"));
}

// The menu's side: switched on last, its page open, the question, Remove.
struct Menu {
    prueba::CarpetaTemporal dir;
    lanz::Lanzador L;
    Menu() {
        L.dir_mods = dir / "mods";
        L.dir_datos = dir / "datos";
        escribir(dir / "mods/Viejo/mod.txt", "nombre=Viejo");
        escribir(dir / "mods/Apagado/mod.txt", "nombre=Apagado");
        escribir(dir / "mods/mods.cfg", "Viejo\n");
        L.cargar_mods();
    }
    std::string cfg() const {
        std::string r;
        for (const std::string& n : kv::leer_mods_cfg_texto(dir.leer("mods/mods.cfg")).activos) r += n + " ";
        return r;
    }
};

TEST(InstalarMenu, NuevoModActivoAlFinalConSuPaginaAbierta) {
    Menu m;
    escribir(m.dir / "Nuevo.zip", prueba::hacer_archivo("zip", {archivo("mod.txt", "nombre=Nuevo de verdad")}));
    m.L.instalar({m.dir / "Nuevo.zip"});
    m.L.esperar_instalacion();
    EXPECT_EQ(m.cfg(), "Viejo Nuevo ");
    EXPECT_EQ(m.L.pagina, 4);
    EXPECT_EQ(m.L.mods[static_cast<std::size_t>(m.L.mod_detalle)].carpeta, "Nuevo");
    EXPECT_EQ(m.L.aviso, "Installed: Nuevo de verdad");

    // Again: the page asks; Replace keeps the mod's place and its old folder.
    m.L.pagina = 0;
    m.L.instalar({m.dir / "Nuevo.zip"});
    m.L.esperar_instalacion();
    ASSERT_EQ(m.L.pagina, lanz::kPaginaPregunta);
    EXPECT_EQ(m.L.pregunta, lanz::kPreguntaReemplazar);
    EXPECT_EQ(m.L.opciones_actuales(), (std::vector<std::string>{"Replace", "Keep both", "Cancel"}));
    m.L.tecla(lanz::Tecla::Aceptar);
    m.L.esperar_instalacion();
    EXPECT_EQ(m.cfg(), "Viejo Nuevo ");
    EXPECT_EQ(std::distance(fs::directory_iterator(m.dir / "datos/mods_anteriores"), {}), 1);

    // And again: Cancel (Escape) changes nothing; Keep both adds a second copy.
    m.L.instalar({m.dir / "Nuevo.zip"});
    m.L.esperar_instalacion();
    m.L.tecla(lanz::Tecla::Volver);
    EXPECT_EQ(m.L.aviso, "Install cancelled");
    m.L.instalar({m.dir / "Nuevo.zip"});
    m.L.esperar_instalacion();
    m.L.tecla(lanz::Tecla::Derecha);
    m.L.tecla(lanz::Tecla::Aceptar);
    m.L.esperar_instalacion();
    EXPECT_EQ(m.cfg(), "Viejo Nuevo Nuevo (2) ");
    EXPECT_FALSE(m.L.instalando());
}

TEST(InstalarMenu, UnFalloLoDiceYNoCambiaNada) {
    Menu m;
    m.L.idioma = "es";
    m.L.textos = lanz::textos_para("es");
    escribir(m.dir / "malo.zip", prueba::hacer_archivo("zip", {archivo("mod.txt"), archivo("../x")}));
    const auto antes = arbol(m.dir.ruta());
    m.L.instalar({m.dir / "malo.zip"});
    m.L.esperar_instalacion();
    EXPECT_EQ(m.L.aviso, "No se instaló: contiene una ruta con .. (../x)");
    EXPECT_EQ(arbol(m.dir.ruta()), antes);
    // Every reason has its text in both languages.
    for (const char* idioma : {"en", "es"})
        EXPECT_EQ(lanz::textos_para(idioma).motivos_instalar.size(), static_cast<std::size_t>(Error::cancelado) + 1);
}

TEST(InstalarMenu, QuitarConConfirmacion) {
    Menu m;
    m.L.pagina = 1;
    // The mods page: the mods, "Install mod...", Back; the row asks for the dialog.
    EXPECT_EQ(m.L.opciones_actuales()[2], "Install mod...");
    m.L.seleccion = 2;
    EXPECT_EQ(m.L.tecla(lanz::Tecla::Aceptar), lanz::kElegirArchivo);

    m.L.seleccion = 0;  // "Viejo", switched on
    m.L.tecla(lanz::Tecla::Aceptar);
    ASSERT_EQ(m.L.pagina, 4);
    EXPECT_EQ(m.L.opciones_actuales(), (std::vector<std::string>{"Turn off", "Remove", "Back"}));
    m.L.tecla(lanz::Tecla::Derecha);
    m.L.tecla(lanz::Tecla::Aceptar);
    ASSERT_EQ(m.L.pagina, lanz::kPaginaPregunta);
    EXPECT_EQ(m.L.seleccion, 1);  // Cancel first
    m.L.tecla(lanz::Tecla::Aceptar);
    EXPECT_EQ(m.L.pagina, 4);
    EXPECT_TRUE(fs::exists(m.dir / "mods/Viejo"));

    m.L.tecla(lanz::Tecla::Aceptar);
    m.L.tecla(lanz::Tecla::Izquierda);
    m.L.tecla(lanz::Tecla::Aceptar);
    EXPECT_FALSE(fs::exists(m.dir / "mods/Viejo"));
    EXPECT_EQ(m.cfg(), "");
    EXPECT_EQ(m.L.pagina, 1);
    EXPECT_EQ(m.L.aviso, "Removed: Viejo");
    ASSERT_EQ(std::distance(fs::directory_iterator(m.dir / "datos/mods_anteriores"), {}), 1);
    EXPECT_TRUE(fs::exists(fs::directory_iterator(m.dir / "datos/mods_anteriores")->path() / "mod.txt"));
}

}  // namespace
