/*
 * Installs mods from an archive or a folder in two passes: the first reads the source and decides
 * which folders in it are mods, the second opens it again and writes them out. Both passes pull
 * entries through a Lector, which has one implementation over libarchive and one over a directory
 * walk, and both put an entry through revisar_entrada before using its path. The Examen of the
 * first pass drives the second: the mod at index k is extracted to subfolder k of a temporary
 * folder. Once all of them are whole there, existing folders being replaced are moved to a store
 * below the data folder and the new ones are renamed into place. Expected failures travel as an
 * Error with a detail text.
 */
#include "instalar.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "plataforma.hpp"
#include "textos.hpp"

namespace lanz::instalar {

namespace {

namespace fs = std::filesystem;
namespace pl = kv::plataforma;

// Counted in bytes of the path as given, separators included; exactly 1024 still passes.
constexpr std::size_t kLargoRuta = 1024;
// Counted after empty and "." parts are dropped, so "a/./b//c" has three.
constexpr std::size_t kPartesRuta = 48;
// The limit handed to cortar; a suffix such as " (2)" added later comes on top of it.
constexpr std::size_t kLargoNombre = 64;

// --- Reading entries: one interface over archives and folders -------------

struct Entrada {
    std::string ruta;  // UTF-8, as the archive or folder names it
    Tipo tipo = Tipo::otro;
    std::int64_t tamano = -1;  // declared; -1 when unknown
    bool cifrada = false;
};

// A source read strictly forward: siguiente moves to an entry, leer then gives that entry's data.
// Opening reports failure through error and not through this interface's calls, so a user of a
// Lector checks error before the first siguiente.
class Lector {
public:
    virtual ~Lector() = default;
    // 1: `e` is the next entry; 0: no more; -1: failed (error, detalle).
    virtual int siguiente(Entrada& e) = 0;
    // Data of the entry last returned: bytes read, 0 at its end, -1 failed.
    virtual long leer(char* destino, std::size_t largo) = 0;
    // Bytes the whole source takes packed, for the ratio cap (0: no cap).
    std::uint64_t empaquetado = 0;
    // May already be set on a reader just built, when its source did not open.
    Error error = Error::ninguno;
    std::string detalle;
};

// The archive file through our own stream (one code path for every
// platform's file names) with seeking, which zip's central directory and 7z
// need.
struct Flujo {
    std::ifstream f;
    std::int64_t tamano = 0;
    // Small blocks: after every seek (zip goes to each entry's header) a whole
    // block is read again.
    std::array<char, 1 << 14> bufer{};
};

// Hands libarchive a pointer into the Flujo's own buffer, which holds until the next read. A short
// read sets failbit, yet gcount still has its bytes: a file of 20000 bytes comes as 16384, then
// 3616, then 0, which means the end.
la_ssize_t leer_flujo(archive* a, void* datos, const void** bloque) {
    auto* s = static_cast<Flujo*>(datos);
    s->f.read(s->bufer.data(), static_cast<std::streamsize>(s->bufer.size()));
    const std::streamsize n = s->f.gcount();
    if (n == 0 && s->f.bad()) {
        archive_set_error(a, EIO, "read error");
        return -1;
    }
    *bloque = s->bufer.data();
    return static_cast<la_ssize_t>(n);
}

// Positions are clamped to the file: with 1000 bytes, SEEK_END and -22 give 978, while SEEK_END
// and -2000 give 0. The return value is the new absolute position, as libarchive expects.
la_int64_t buscar_flujo(archive*, void* datos, la_int64_t desp, int desde) {
    auto* s = static_cast<Flujo*>(datos);
    // Reading up to the end leaves failbit set; without this tellg would give -1 and seekg would
    // do nothing.
    s->f.clear();
    std::int64_t base = 0;
    if (desde == SEEK_CUR) base = static_cast<std::int64_t>(s->f.tellg());
    if (desde == SEEK_END) base = s->tamano;
    const std::int64_t destino = std::clamp<std::int64_t>(base + desp, 0, s->tamano);
    s->f.seekg(destino);
    return s->f ? destino : ARCHIVE_FATAL;
}

// Returns how far it really moved: 500 asked for at position 800 of 1000 gives 200. A return of 0
// is no error, as libarchive then reads through the bytes instead.
la_int64_t saltar_flujo(archive*, void* datos, la_int64_t largo) {
    auto* s = static_cast<Flujo*>(datos);
    s->f.clear();
    const std::int64_t pos = static_cast<std::int64_t>(s->f.tellg());
    if (pos < 0 || largo <= 0) return 0;
    const std::int64_t paso = std::min<std::int64_t>(largo, s->tamano - pos);
    s->f.seekg(pos + paso);
    return s->f ? paso : 0;
}

// The libarchive handle keeps the address of flujo_, so the object has to stay where it was built.
// Deleting the copies also rules out moves, and keeps two objects from freeing the same a_.
class LectorArchivo final : public Lector {
public:
    LectorArchivo() : a_(archive_read_new()) {
        // Only formats that hold their own data: mtree, for one, names files
        // on this disk to read, and an archive must never reach those.
        archive_read_support_format_zip(a_);
        archive_read_support_format_7zip(a_);
        archive_read_support_format_tar(a_);
        archive_read_support_format_rar(a_);
        archive_read_support_format_rar5(a_);
        // A filter whose library is missing would start an outside program
        // instead (libarchive says so with a warning): only those built in.
        for (auto filtro : {archive_read_support_filter_gzip, archive_read_support_filter_xz,
                            archive_read_support_filter_lzma, archive_read_support_filter_bzip2,
                            archive_read_support_filter_zstd}) {
            // Tried on a throwaway handle, because the warning comes after the filter is
            // registered: tried on a_ directly, the one that starts a program would already be in
            // place.
            archive* prueba = archive_read_new();
            const bool propio = filtro(prueba) == ARCHIVE_OK;
            archive_read_free(prueba);
            if (propio) filtro(a_);
        }
    }
    // The body runs before the members are destroyed, so flujo_ is still alive while libarchive
    // closes.
    ~LectorArchivo() override { archive_read_free(a_); }
    LectorArchivo(const LectorArchivo&) = delete;
    LectorArchivo& operator=(const LectorArchivo&) = delete;

    // The size is taken up front because the seek and skip callbacks measure against it and the
    // ratio cap compares with it. On false the reason is in error and detalle.
    bool abrir(const fs::path& ruta) {
        std::error_code ec;
        flujo_.f.open(ruta, std::ios::binary);
        const auto tamano = fs::file_size(ruta, ec);
        if (!flujo_.f || ec) {
            error = Error::no_se_abre;
            detalle = ec ? ec.message() : "cannot open";
            return false;
        }
        flujo_.tamano = static_cast<std::int64_t>(tamano);
        empaquetado = tamano;
        // The callbacks and their data have to be set before archive_read_open1, which already
        // reads through them to recognise the filters.
        archive_read_set_callback_data(a_, &flujo_);
        archive_read_set_read_callback(a_, leer_flujo);
        archive_read_set_seek_callback(a_, buscar_flujo);
        archive_read_set_skip_callback(a_, saltar_flujo);
        return comprobar_apertura(archive_read_open1(a_));
    }

    // libarchive reads straight from `datos` without copying it, so the buffer must outlive this
    // reader.
    bool abrir(const void* datos, std::size_t largo) {
        empaquetado = largo;
        return comprobar_apertura(archive_read_open_memory(a_, datos, largo));
    }

    int siguiente(Entrada& e) override {
        archive_entry* ae = nullptr;
        const int r = archive_read_next_header(a_, &ae);
        if (r == ARCHIVE_EOF) return 0;
        // libarchive's codes get more negative with severity: an entry that comes with a warning
        // is still used, a failed or fatal one ends the pass.
        if (r < ARCHIVE_WARN) return fallar(Error::danado);
        const char* ruta = archive_entry_pathname_utf8(ae);
        // The UTF-8 form is null when the name cannot be converted. The raw bytes are taken then,
        // and revisar_entrada refuses them if they are not UTF-8; an entry with no name at all
        // becomes "", which it refuses too.
        if (!ruta) ruta = archive_entry_pathname(ae);
        e.ruta = ruta ? ruta : "";
        // Some formats do not give the size ahead of the data. Such an entry adds nothing to the
        // declared total, and is caught by the count of real bytes in ejecutar.
        e.tamano = archive_entry_size_is_set(ae) ? archive_entry_size(ae) : -1;
        e.cifrada = archive_entry_is_encrypted(ae) != 0;
        // Links are tested before the file type, since a hard link in a tar can call itself a
        // regular file.
        if (archive_entry_hardlink(ae)) {
            e.tipo = Tipo::enlace_duro;
        } else if (archive_entry_symlink(ae)) {
            e.tipo = Tipo::enlace;
        } else {
            switch (archive_entry_filetype(ae)) {
            case AE_IFREG: e.tipo = Tipo::archivo; break;
            case AE_IFDIR: e.tipo = Tipo::carpeta; break;
            case AE_IFLNK: e.tipo = Tipo::enlace; break;
            default: e.tipo = Tipo::otro; break;
            }
        }
        return 1;
    }

    long leer(char* destino, std::size_t largo) override {
        const la_ssize_t n = archive_read_data(a_, destino, largo);
        if (n < 0) return fallar(Error::danado);
        return static_cast<long>(n);
    }

    // libarchive's own words on why an encrypted entry cannot be read.
    std::string motivo_cifrado() {
        char b[1];
        // The read is made for its failure, which sets the message. If it succeeds the result is
        // empty, and examinar_con falls back to the entry's path alone.
        if (archive_read_data(a_, b, sizeof b) < 0) {
            if (const char* m = archive_error_string(a_)) return m;
        }
        return {};
    }

private:
    bool comprobar_apertura(int r) {
        if (r == ARCHIVE_OK || r == ARCHIVE_WARN) return true;
        fallar(Error::no_se_abre);
        return false;
    }
    // Returns -1 so that siguiente and leer can hand its result straight on. libarchive may have
    // no message, and then a fixed word keeps detalle from being empty.
    int fallar(Error motivo) {
        error = motivo;
        const char* m = archive_error_string(a_);
        detalle = m ? m : "libarchive";
        return -1;
    }

    archive* a_;
    Flujo flujo_;
};

// A folder read as an archive: its files and folders below it, links not
// followed (they are entries of their own, refused like an archive's).
class LectorCarpeta final : public Lector {
public:
    // empaquetado stays 0 for a folder, so the ratio cap does not apply to it; the limits on
    // entries and bytes still do.
    explicit LectorCarpeta(const fs::path& raiz) : raiz_(raiz) {
        it_ = fs::recursive_directory_iterator(raiz, fs::directory_options::none, ec_);
        if (ec_) {
            error = Error::no_se_abre;
            detalle = ec_.message();
        }
    }

    int siguiente(Entrada& e) override {
        if (error != Error::ninguno) return -1;
        // A new iterator already stands on the first entry, so the first call must not advance it
        // or that entry would be lost.
        if (empezado_) it_.increment(ec_);
        empezado_ = true;
        if (ec_) {
            error = Error::no_se_abre;
            detalle = ec_.message();
            return -1;
        }
        if (it_ == fs::recursive_directory_iterator()) return 0;
        // leer goes by is_open, so closing here is what makes it open the new entry's file and not
        // read on in the old one.
        archivo_.close();
        archivo_.clear();
        actual_ = it_->path();
        e.ruta.clear();
        // Rebuilt with "/" from the single parts, so that a folder on Windows gives the same form
        // as an archive, such as "juego/mod.txt".
        for (const fs::path& parte : actual_.lexically_relative(raiz_)) {
            if (!e.ruta.empty()) e.ruta += '/';
            e.ruta += pl::texto_utf8(parte);
        }
        std::error_code ec;
        // symlink_status describes the link itself; status would follow it and report the target's
        // type, letting the link pass as a file.
        const fs::file_status st = it_->symlink_status(ec);
        e.tipo = fs::is_symlink(st)     ? Tipo::enlace
                 : fs::is_regular_file(st) ? Tipo::archivo
                 : fs::is_directory(st)    ? Tipo::carpeta
                                           : Tipo::otro;
        // When file_size fails it returns the largest unsigned value, which becomes -1 here: the
        // mark for an unknown size.
        e.tamano = e.tipo == Tipo::archivo ? static_cast<std::int64_t>(it_->file_size(ec)) : -1;
        e.cifrada = false;
        return 1;
    }

    long leer(char* destino, std::size_t largo) override {
        if (!archivo_.is_open()) {
            archivo_.open(actual_, std::ios::binary);
            if (!archivo_) {
                error = Error::no_se_abre;
                detalle = pl::texto_utf8(actual_);
                return -1;
            }
        }
        // The last, short read sets failbit but gcount still counts its bytes. The call after it
        // reads nothing and returns the 0 that means the end.
        archivo_.read(destino, static_cast<std::streamsize>(largo));
        if (archivo_.bad()) {
            error = Error::no_se_abre;
            detalle = pl::texto_utf8(actual_);
            return -1;
        }
        return static_cast<long>(archivo_.gcount());
    }

private:
    fs::path raiz_, actual_;
    fs::recursive_directory_iterator it_;
    std::error_code ec_;
    bool empezado_ = false;
    std::ifstream archivo_;
};

// The result is never null. abrir's return value can be ignored because a source that does not
// open leaves its reason in the reader's error.
std::unique_ptr<Lector> abrir_fuente(const fs::path& fuente) {
    std::error_code ec;
    if (fs::is_directory(fuente, ec)) return std::make_unique<LectorCarpeta>(fuente);
    auto l = std::make_unique<LectorArchivo>();
    l->abrir(fuente);
    return l;
}

// --- Names --------------------------------------------------------------------

bool es_reservado_windows(std::string_view parte) {
    // CON, PRN, AUX, NUL, COM1..9, LPT1..9, with any extension, any case:
    // Windows opens the device instead of a file of that name.
    const std::string_view base = parte.substr(0, parte.find('.'));
    std::string m;
    // Done by hand on ASCII letters, so the locale has no part in it.
    for (char c : base) m += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (m == "CON" || m == "PRN" || m == "AUX" || m == "NUL") return true;
    // "COM10" has five characters and "COM0" is outside the digits, so both count as ordinary
    // names.
    return m.size() == 4 && (m.starts_with("COM") || m.starts_with("LPT")) && m[3] >= '1' && m[3] <= '9';
}

// Slashes and the colon are not in the list because both callers treat them separately:
// revisar_entrada splits on the former and refuses the latter, nombre_para_carpeta turns them into
// '_'.
bool caracter_prohibido(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

// The length of the UTF-8 character at `s[i]`, or 0 when it is not one.
std::size_t largo_utf8(std::string_view s, std::size_t i) {
    // The first byte gives the length: 0xC3 announces 2, 0xE2 announces 3. A continuation byte
    // such as 0xB1 in first place gives 0, as do 0xC0 and 0xC1, which could only begin overlong
    // forms, and anything above 0xF4.
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 && b >= 0xC2 ? 2 : (b & 0xF0) == 0xE0 ? 3
                          : (b & 0xF8) == 0xF0 && b <= 0xF4              ? 4
                                                                         : 0;
    // Also stops a character cut short by the end of the string, before the loop would read past
    // it.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// A file with one of these names marks the folder holding it as a mod. The match is exact, case
// included.
const std::set<std::string, std::less<>> kArchivosMarca = {"mod.txt", "trucos.txt", "parches.txt",
                                                             "fondo_ficha.argb", "fondo_entrenamiento.argb"};
// The game's data root, and the folders a mod keeps script pieces and
// language files in.
const std::set<std::string, std::less<>> kCarpetasMarca = {"data_qx", "pk", "idioma"};

// Joins the first n parts: {"a", "b", "c"} with n = 2 gives "a/b". With n = 0 the result is "",
// which stands for the top of the source throughout.
std::string unir(const std::vector<std::string>& partes, std::size_t n) {
    std::string r;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) r += '/';
        r += partes[i];
    }
    return r;
}

std::vector<std::string> partir(const std::string& ruta) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    while (inicio < ruta.size()) {
        std::size_t fin = ruta.find('/', inicio);
        if (fin == std::string::npos) fin = ruta.size();
        partes.push_back(ruta.substr(inicio, fin - inicio));
        inicio = fin + 1;
    }
    return partes;
}

// Looks at the name itself, so a link whose target is gone still counts: the name is taken all the
// same.
bool existe(const fs::path& ruta) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(ruta, ec));
}

// One pass over the entries notes which folders of the first levels carry marks, and the choice is
// made after it. Taken are the top itself if marked, else the marked folders at the top, else
// those directly inside a single top folder. With "pack/a/mod.txt" and "pack/b/data_qx/x", neither
// the top nor "pack" is marked, so the mods are "pack/a" and "pack/b".
Examen examinar_con(Lector& lector, const fs::path& fuente, const std::string& nombre_fuente,
                    const fs::path& dir_mods, const Limites& limites) {
    Examen ex;
    ex.fuente = fuente;
    // Empties mods as well, so a failed Examen does not carry half a list.
    const auto fallo = [&](Error e, std::string detalle) {
        ex.error = e;
        ex.detalle = std::move(detalle);
        ex.mods.clear();
        return ex;
    };
    if (lector.error != Error::ninguno) return fallo(lector.error, lector.detalle);

    std::set<std::string> marcadas;  // folders (depth 0..2) holding a mod's marks
    std::set<std::string> arriba;    // folders at the top
    std::uint64_t n = 0, declarado = 0;
    Entrada e;
    std::vector<std::string> partes;
    int r;
    while ((r = lector.siguiente(e)) > 0) {
        if (++n > limites.entradas) return fallo(Error::demasiadas_entradas, std::to_string(limites.entradas));
        if (const Error err = revisar_entrada(e.ruta, e.tipo, partes); err != Error::ninguno) return fallo(err, e.ruta);
        if (e.cifrada) {
            std::string motivo;
            if (auto* la = dynamic_cast<LectorArchivo*>(&lector)) motivo = la->motivo_cifrado();
            return fallo(Error::cifrado, motivo.empty() ? e.ruta : e.ruta + ": " + motivo);
        }
        if (e.tipo == Tipo::archivo && e.tamano > 0) {
            // Goes by what the source declares, to refuse before anything is written; ejecutar
            // counts again with the bytes it really reads.
            declarado += static_cast<std::uint64_t>(e.tamano);
            if (declarado > limites.bytes) return fallo(Error::demasiado_grande, e.ruta);
            if (lector.empaquetado && declarado > limites.bytes_libres &&
                declarado / limites.proporcion > lector.empaquetado)
                return fallo(Error::proporcion, e.ruta);
        }
        if (partes.empty() || partes[0] == "__MACOSX") continue;  // the top itself; a Mac's resource forks
        const bool carpeta = e.tipo == Tipo::carpeta;
        const std::size_t ultima = partes.size() - 1;
        // A plain file at the top is left out, so a read-me beside a single folder does not
        // prevent the search inside that folder.
        if (ultima > 0 || carpeta) arriba.insert(partes[0]);
        if (!carpeta && ultima <= 2 && kArchivosMarca.contains(partes[ultima])) marcadas.insert(unir(partes, ultima));
        // Folder names are looked for along the whole start of the path, since an archive need not
        // list its folders: "juego/data_qx/x" alone marks "juego". The last part counts just when
        // the entry is a folder, so a file called "pk" marks nothing.
        for (std::size_t i = 0; i <= std::min<std::size_t>(ultima, 2); ++i)
            if ((i < ultima || carpeta) && kCarpetasMarca.contains(partes[i])) marcadas.insert(unir(partes, i));
    }
    if (r < 0) return fallo(lector.error, lector.detalle);

    std::vector<std::string> dentro;
    // With the top marked the whole source is one mod, and marked folders below it are part of it
    // rather than mods of their own.
    if (marcadas.contains("")) {
        dentro.emplace_back();
    } else {
        for (const std::string& d : arriba)
            if (marcadas.contains(d)) dentro.push_back(d);
        // A lone unmarked folder at the top is taken as a wrapper, and its direct subfolders are
        // the candidates.
        if (dentro.empty() && arriba.size() == 1) {
            const std::string prefijo = *arriba.begin() + "/";
            for (const std::string& m : marcadas)
                if (m.starts_with(prefijo) && m.find('/', prefijo.size()) == std::string::npos) dentro.push_back(m);
        }
    }
    if (dentro.empty()) return fallo(Error::sin_mod, nombre_fuente);

    std::set<std::string> usados;
    for (const std::string& d : dentro) {
        ModHallado m;
        m.dentro = d;
        const std::size_t barra = d.rfind('/');
        m.nombre = nombre_para_carpeta(d.empty() ? nombre_fuente : barra == std::string::npos ? d : d.substr(barra + 1));
        // Two folders of one archive whose names clean up alike.
        const std::string base = m.nombre;
        // Starts at 2, so two folders that both clean up to "x" become "x" and "x (2)". The
        // folders come from sorted sets, which makes the numbering the same for the same source.
        for (int k = 2; usados.contains(m.nombre); ++k) m.nombre = base + " (" + std::to_string(k) + ")";
        usados.insert(m.nombre);
        m.existe = existe(dir_mods / pl::ruta_utf8(m.nombre));
        ex.mods.push_back(std::move(m));
    }
    return ex;
}

// A fresh temporary folder inside the mods folder.
fs::path crear_temporal(const fs::path& dir_mods, std::error_code& ec) {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device azar;
    std::mt19937 gen(azar());
    // Both bounds are inclusive and sizeof counts the closing null: 37 - 2 = 35 is the index of
    // the '9'.
    std::uniform_int_distribution<std::size_t> letra(0, sizeof kLetras - 2);
    for (int intento = 0; intento < 100; ++intento) {
        std::string nombre(kPrefijoInstalando);
        for (int i = 0; i < 6; ++i) nombre += kLetras[letra(gen)];
        const fs::path ruta = dir_mods / nombre;
        // False without an error means that a folder of this name exists, and then another name is
        // tried; a real error ends the search.
        if (fs::create_directory(ruta, ec)) return ruta;
        if (ec) return {};
    }
    // Set by hand, because after a hundred taken names ec holds no error and the caller shows its
    // message.
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

std::string fecha_para_nombre() {
    static std::mutex m;
    const std::time_t t = std::time(nullptr);
    // localtime hands out a buffer shared by the whole process, so the lock is held until strftime
    // has read it.
    std::lock_guard<std::mutex> cerrojo(m);
    const std::tm* tm = std::localtime(&t);
    char b[32] = "";
    // The time is written with dashes because Windows allows no colon in a name.
    if (tm) std::strftime(b, sizeof b, "%Y-%m-%d %H-%M-%S", tm);
    return b;
}

// Moves a folder, also to another disk: copied, then the original removed.
std::string mover(const fs::path& desde, const fs::path& hacia) {
    std::error_code ec;
    fs::rename(desde, hacia, ec);
    if (!ec) return {};
    std::error_code ec_copia;
    // Links are copied as links, so that what they point to outside the folder is not pulled in.
    fs::copy(desde, hacia, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec_copia);
    if (ec_copia) {
        // The original has not been touched yet, so dropping the partial copy undoes the attempt.
        fs::remove_all(hacia, ec);
        return ec_copia.message();
    }
    fs::remove_all(desde, ec);
    return {};
}

}  // namespace

// Decides whether an entry may be written below a destination folder, and splits its path for the
// caller. Both slashes separate on every platform: "a/./b\c" gives {"a", "b", "c"}. A ".." is
// refused and not resolved, even where it would stay inside. `partes` has meaning only with
// Error::ninguno, as a refusal halfway leaves the parts found so far.
Error revisar_entrada(std::string_view ruta, Tipo tipo, std::vector<std::string>& partes) {
    partes.clear();
    if (tipo == Tipo::enlace || tipo == Tipo::enlace_duro) return Error::enlace;
    if (tipo == Tipo::otro) return Error::dispositivo;
    if (ruta.empty()) return Error::ruta_nombre;
    if (ruta.size() > kLargoRuta) return Error::ruta_larga;
    if (ruta[0] == '/' || ruta[0] == '\\') return Error::ruta_absoluta;
    // Refuses a colon anywhere, not just in "C:", since on Windows "name:other" addresses a stream
    // inside a file.
    if (ruta.find(':') != std::string_view::npos) return Error::ruta_unidad;
    std::size_t inicio = 0;
    // Equality is allowed for a closing slash: in "a/" the second round starts at size 2, where
    // substr still works, finds an empty part and steps past the end.
    while (inicio <= ruta.size()) {
        std::size_t fin = ruta.find_first_of("/\\", inicio);
        if (fin == std::string_view::npos) fin = ruta.size();
        const std::string_view parte = ruta.substr(inicio, fin - inicio);
        inicio = fin + 1;
        if (parte.empty() || parte == ".") continue;
        if (parte == "..") return Error::ruta_sube;
        for (std::size_t i = 0; i < parte.size();) {
            if (caracter_prohibido(static_cast<unsigned char>(parte[i]))) return Error::ruta_nombre;
            const std::size_t n = largo_utf8(parte, i);
            if (n == 0) return Error::ruta_nombre;
            i += n;
        }
        // Windows drops dots and spaces at the end of a name, so "a." and "a" would end up as the
        // same folder.
        if (parte.back() == '.' || parte.back() == ' ' || es_reservado_windows(parte)) return Error::ruta_nombre;
        if (partes.size() == kPartesRuta) return Error::ruta_larga;
        partes.emplace_back(parte);
    }
    // An entry "./" leaves no parts. As a folder it is the top itself, common in tar archives; a
    // file needs a name.
    if (partes.empty() && tipo != Tipo::carpeta) return Error::ruta_nombre;
    return Error::ninguno;
}

// Repairs where revisar_entrada refuses, and does not return an empty name: "#juego: v1." becomes
// "juego_ v1", and "..." becomes "mod".
std::string nombre_para_carpeta(std::string_view nombre) {
    std::string r;
    for (std::size_t i = 0; i < nombre.size();) {
        const auto c = static_cast<unsigned char>(nombre[i]);
        const std::size_t n = largo_utf8(nombre, i);
        if (n == 0 || caracter_prohibido(c) || c == '/' || c == '\\' || c == ':') {
            r += '_';
            // A byte that starts no valid character is skipped alone, so that decoding can pick up
            // again at the next one.
            i += n == 0 ? 1 : n;
        } else {
            r.append(nombre.substr(i, n));
            i += n;
        }
    }
    const auto recortar_bordes = [](std::string& s) {
        std::size_t a = 0;
        while (a < s.size() && (s[a] == ' ' || s[a] == '.' || s[a] == '#')) ++a;
        s.erase(0, a);
        while (!s.empty() && (s.back() == ' ' || s.back() == '.')) s.pop_back();
    };
    recortar_bordes(r);
    r = cortar(std::move(r), kLargoNombre);
    // The cut can leave a space or a dot at the new end, so the edges are trimmed again.
    recortar_bordes(r);
    if (r.empty()) return "mod";
    if (es_reservado_windows(r)) r += '_';
    return r;
}

std::string nombre_de_fuente(const fs::path& fuente) {
    fs::path p = fuente;
    while (!p.empty() && !p.has_filename()) p = p.parent_path();  // "carpeta/" names the folder
    std::string nombre = pl::texto_utf8(p.filename());
    static constexpr std::array<std::string_view, 14> kExtensiones = {
        ".zip", ".7z", ".rar", ".tar", ".gz", ".tgz", ".xz", ".txz", ".bz2", ".tbz2", ".tbz", ".zst", ".tzst", ".lzma"};
    // Two rounds cover double extensions: "juego.tar.gz" loses ".gz" and then ".tar".
    // "juego.v2.zip" loses just ".zip", since ".v2" is not in the list.
    for (int veces = 0; veces < 2; ++veces) {
        const std::size_t punto = nombre.rfind('.');
        // A dot in first place begins the name and not an extension; cutting there would leave
        // nothing.
        if (punto == std::string::npos || punto == 0) break;
        std::string ext = nombre.substr(punto);
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (std::find(kExtensiones.begin(), kExtensiones.end(), ext) == kExtensiones.end()) break;
        nombre.erase(punto);
    }
    return nombre;
}

Examen examinar(const fs::path& fuente, const fs::path& dir_mods, const Limites& limites) {
    const std::unique_ptr<Lector> lector = abrir_fuente(fuente);
    return examinar_con(*lector, fuente, nombre_de_fuente(fuente), dir_mods, limites);
}

// The Examen has an empty fuente: it tells what the data holds but gives ejecutar no source to
// open.
Examen examinar_memoria(const void* datos, std::size_t largo, std::string_view nombre, const Limites& limites) {
    LectorArchivo lector;
    lector.abrir(datos, largo);
    return examinar_con(lector, {}, nombre_de_fuente(pl::ruta_utf8(nombre)), {}, limites);
}

// With "juego" and "juego (2)" present the result is "juego (3)". The name is not reserved, so it
// should be used at once.
std::string nombre_libre(const fs::path& dir_mods, const std::string& nombre) {
    std::string r = nombre;
    for (int k = 2; existe(dir_mods / pl::ruta_utf8(r)); ++k) r = nombre + " (" + std::to_string(k) + ")";
    return r;
}

// Takes a mod out by moving its folder to the store of earlier ones, so its files are kept.
// Returns an empty string on success, else the reason.
std::string retirar(const fs::path& dir_mods, const std::string& carpeta, const fs::path& dir_datos) {
    const fs::path anteriores = dir_datos / kCarpetaAnteriores;
    std::error_code ec;
    fs::create_directories(anteriores, ec);
    if (ec) return ec.message();
    // The date tells apart the copies of one mod; nombre_libre covers two made within the same
    // second.
    const std::string nombre = nombre_libre(anteriores, carpeta + " " + fecha_para_nombre());
    return mover(dir_mods / pl::ruta_utf8(carpeta), anteriores / pl::ruta_utf8(nombre));
}

// Until all mods are extracted, nothing is written outside the temporary folder except dir_mods
// itself if it was missing, so a cancel or a bad entry leaves the installed mods as they were.
// `cancelar` may be null; it is polled per entry and per block, and no longer once the renaming
// starts.
Resultado ejecutar(const Examen& examen, const fs::path& dir_mods, const fs::path& dir_datos, Decision decision,
                   const std::atomic<bool>* cancelar, const Limites& limites) {
    Resultado res;
    const auto fallo = [&](Error e, std::string detalle) {
        res.error = e;
        res.detalle = std::move(detalle);
        res.instalados.clear();
        res.reemplazados.clear();
        return res;
    };
    if (examen.error != Error::ninguno) return fallo(examen.error, examen.detalle);

    std::error_code ec;
    // Needs no check of its own: without dir_mods, crear_temporal fails next and gives the reason.
    fs::create_directories(dir_mods, ec);
    // Made inside dir_mods and not in the system's temporary folder, so that the final renames
    // stay on one disk and need no copying.
    const fs::path temporal = crear_temporal(dir_mods, ec);
    if (temporal.empty()) return fallo(Error::escritura, ec.message());
    // Whatever happens from here on, the temporary folder goes (what was
    // renamed out of it is no longer in it).
    struct Limpieza {
        fs::path ruta;
        ~Limpieza() {
            std::error_code e;
            // The form with an error code does not throw for a file that cannot be removed; an
            // exception leaving a destructor would end the program.
            fs::remove_all(ruta, e);
        }
    } limpieza{temporal};

    std::vector<std::vector<std::string>> dentro;
    for (std::size_t k = 0; k < examen.mods.size(); ++k) {
        dentro.push_back(examen.mods[k].dentro.empty() ? std::vector<std::string>{} : partir(examen.mods[k].dentro));
        // Numbered and not named after the mods, because the final names are settled after the
        // extraction.
        fs::create_directory(temporal / std::to_string(k), ec);
        if (ec) return fallo(Error::escritura, ec.message());
    }

    const std::unique_ptr<Lector> lector = abrir_fuente(examen.fuente);
    if (lector->error != Error::ninguno) return fallo(lector->error, lector->detalle);
    std::uint64_t n = 0, total = 0;
    Entrada e;
    std::vector<std::string> partes;
    std::vector<char> bufer(1 << 16);
    int r;
    while ((r = lector->siguiente(e)) > 0) {
        if (cancelar && cancelar->load()) return fallo(Error::cancelado, {});
        // The same checks again: the file may have changed since it was examined.
        if (++n > limites.entradas) return fallo(Error::demasiadas_entradas, std::to_string(limites.entradas));
        if (const Error err = revisar_entrada(e.ruta, e.tipo, partes); err != Error::ninguno) return fallo(err, e.ruta);
        if (e.cifrada) return fallo(Error::cifrado, e.ruta);
        // Finds the mod whose folder is a proper prefix of the path, part by part: "pack/a" takes
        // "pack/a/mod.txt" and leaves "pack/ab/x". The entry for "pack/a" itself matches nothing,
        // as its folder was created above. An empty prefix takes every path that has parts.
        std::size_t k = 0;
        while (k < dentro.size() && !(partes.size() > dentro[k].size() &&
                                      std::equal(dentro[k].begin(), dentro[k].end(), partes.begin())))
            ++k;
        if (k == dentro.size()) continue;  // outside every mod (a read-me beside them)
        fs::path destino = temporal / std::to_string(k);
        for (std::size_t i = dentro[k].size(); i < partes.size(); ++i) destino /= pl::ruta_utf8(partes[i]);
        if (e.tipo == Tipo::carpeta) {
            fs::create_directories(destino, ec);
            if (ec) return fallo(Error::escritura, ec.message());
            continue;
        }
        // An archive may list a file before its folder, or not list the folder at all.
        fs::create_directories(destino.parent_path(), ec);
        if (ec) return fallo(Error::escritura, ec.message());
        // Truncating means that a path occurring twice keeps the data of its last entry.
        std::ofstream salida(destino, std::ios::binary | std::ios::trunc);
        if (!salida) return fallo(Error::escritura, e.ruta);
        long leido;
        while ((leido = lector->leer(bufer.data(), bufer.size())) > 0) {
            // Counts bytes really unpacked, since a declared size can be missing or too small.
            total += static_cast<std::uint64_t>(leido);
            if (total > limites.bytes) return fallo(Error::demasiado_grande, e.ruta);
            // The division rounds down: with a proporcion of 100 and 1000 packed bytes, 100099
            // bytes give 1000 and pass, 100100 give 1001 and are refused. Totals up to
            // bytes_libres are exempt, so small files that pack very well are not turned away.
            if (lector->empaquetado && total > limites.bytes_libres && total / limites.proporcion > lector->empaquetado)
                return fallo(Error::proporcion, e.ruta);
            if (cancelar && cancelar->load()) return fallo(Error::cancelado, {});
            salida.write(bufer.data(), leido);
            if (!salida) return fallo(Error::escritura, e.ruta);
        }
        if (leido < 0) return fallo(lector->error, lector->detalle);
        // Closing writes out what is still buffered, so a full disk may show only now; the stream
        // is therefore checked after it.
        salida.close();
        if (!salida) return fallo(Error::escritura, e.ruta);
    }
    if (r < 0) return fallo(lector->error, lector->detalle);

    // Every mod is whole in the temporary folder: now the names. An existing
    // folder is replaced only when asked (and only one the examination saw:
    // one that appeared since gets a new name), its old self kept.
    std::vector<std::string> nombres;
    for (const ModHallado& m : examen.mods) {
        const fs::path viejo = dir_mods / pl::ruta_utf8(m.nombre);
        std::string nombre = m.nombre;
        if (existe(viejo)) {
            // A link to a folder does not count as a folder here: it is left alone and the mod
            // gets a free name.
            const bool carpeta = fs::is_directory(fs::symlink_status(viejo, ec));
            if (decision == Decision::reemplazar && m.existe && carpeta) {
                if (std::string motivo = retirar(dir_mods, m.nombre, dir_datos); !motivo.empty())
                    return fallo(Error::escritura, motivo);
                res.reemplazados.push_back(nombre);
            } else {
                nombre = nombre_libre(dir_mods, m.nombre);
            }
        }
        nombres.push_back(std::move(nombre));
    }
    // Follows the order of the examination, so the first name in instalados belongs to the first
    // mod found, whose page the menu then opens.
    for (std::size_t k = 0; k < nombres.size(); ++k) {
        fs::rename(temporal / std::to_string(k), dir_mods / pl::ruta_utf8(nombres[k]), ec);
        if (ec) return fallo(Error::escritura, ec.message());
        res.instalados.push_back(nombres[k]);
    }
    return res;
}

}  // namespace lanz::instalar
