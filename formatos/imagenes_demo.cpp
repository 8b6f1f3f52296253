/*
 * Makes a stand-alone set of game picture files in memory: pictures are drawn as small images of
 * palette indices, cut into tiles, packed and returned as a map from game path to file bytes.
 * demo_imagenes picks the face numbers and technique names, and imagenes_demo turns that choice
 * into the menu files and the portrait, body, icon and banner packages. A drawing and its palette
 * often come from separate functions, so both must agree on what each index means, with index 0
 * kept for empty pixels. The two fondo_ functions work apart from this and give 256 × 192
 * backgrounds directly in 0xAARRGGBB.
 */
#include "imagenes_demo.hpp"

#include <array>
#include <cmath>
#include <functional>

#include "constructor_imagenes.hpp"
#include "constructor_lz10.hpp"
#include "constructor_paquete.hpp"

namespace kv::constructor {

namespace {

// A 5 × 7 pixel font for the pictures' words and digits, row by row, the
// left-most column in bit 4.
struct Glifo {
    char c;
    // Only the low five bits of a row are read: 0x11 (10001) lights the two outer columns, 0x1F
    // the whole row.
    std::array<std::uint8_t, 7> filas;
};

// Digits, capitals, the slash and the asterisk are all it holds, so words must be written in
// capitals without accents.
constexpr Glifo kLetras[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}}, {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}}, {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}}, {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}}, {'*', {0x04, 0x15, 0x0E, 0x1F, 0x0E, 0x15, 0x04}},
};

// Searches by exact character and gives null for one the font lacks; escribir leaves that place
// blank, which is how the space in "TIRO DE FUEGO" works without a glyph.
const Glifo* glifo(char c) {
    for (const Glifo& g : kLetras)
        if (g.c == c) return &g;
    return nullptr;
}

// Paints a word with the 5 × 7 font, each pixel `alto` rows tall, in the
// colour index of its (scaled) row; every letter 6 pixels apart.
void escribir(Indexada& img, int x, int y, const std::string& s, int alto,
              const std::function<std::uint8_t(int)>& indice_fila) {
    // The position comes from k and not from the letters painted so far, so a skipped character
    // still takes its 6 pixels.
    for (std::size_t k = 0; k < s.size(); ++k) {
        const Glifo* g = glifo(s[k]);
        if (!g) continue;
        // Only the height is scaled: with `alto` 2, f runs from 0 to 13 and f / 2 uses each font
        // row twice, while the letter stays 5 wide. The callback gets f itself, so a gradient can
        // change within a font row.
        for (int f = 0; f < 7 * alto; ++f)
            for (int c = 0; c < 5; ++c)
                if (g->filas[f / alto] >> (4 - c) & 1) img.poner(x + 6 * static_cast<int>(k) + c, y + f, indice_fila(f));
    }
}

// Outlines with index `borde` every empty pixel next to a painted one.
void contornear(Indexada& img, std::uint8_t borde) {
    // Neighbours are read from a copy; reading the image being changed would let each new outline
    // pixel start another and spread the border.
    const Indexada antes = img;
    for (int y = 0; y < img.alto; ++y)
        for (int x = 0; x < img.ancho; ++x) {
            if (antes.indices[static_cast<std::size_t>(y) * img.ancho + x]) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Diagonal neighbours count too. Pixels that already had the border index
                    // don't, so an outline drawn earlier gets no second one, and a shape touching
                    // the image's edge has no outline on that side.
                    if (nx >= 0 && ny >= 0 && nx < img.ancho && ny < img.alto &&
                        antes.indices[static_cast<std::size_t>(ny) * img.ancho + nx] && antes.indices[static_cast<std::size_t>(ny) * img.ancho + nx] != borde)
                        img.en(x, y) = borde;
                }
        }
}

// Both ends are inclusive, so x0 = 3, x1 = 5 paints three columns, and an end below its start
// paints nothing. `redondo` leaves out just the four corner pixels.
void rellenar(Indexada& img, int x0, int y0, int x1, int y1, std::uint8_t i, bool redondo = false) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const bool esquina = redondo && (x == x0 || x == x1) && (y == y0 || y == y1);
            if (!esquina) img.poner(x, y, i);
        }
}

// Palette of 16: 0 unused, 1 outline, 2 to 5 a gradient from `claro` to
// `oscuro`, 6 to 8 extra colours.
std::vector<std::uint16_t> degradado(std::array<int, 3> claro, std::array<int, 3> oscuro, std::array<int, 3> borde,
                                     std::vector<std::array<int, 3>> extra = {}) {
    std::vector<std::uint16_t> p = {0, color15(static_cast<std::uint8_t>(borde[0]), static_cast<std::uint8_t>(borde[1]),
                                                static_cast<std::uint8_t>(borde[2]))};
    for (int k = 0; k < 4; ++k) {
        std::array<int, 3> c{};
        // Multiplying before dividing makes the last step land exactly on `oscuro`: 240 to 120
        // gives 240, 200, 160, 120.
        for (int i = 0; i < 3; ++i) c[i] = claro[i] + (oscuro[i] - claro[i]) * k / 3;
        p.push_back(color15(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])));
    }
    for (const auto& c : extra)
        p.push_back(color15(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2])));
    // Each palette must fill a whole 16-colour row, because callers join several end to end and a
    // frame picks its own by row number.
    p.resize(16, 0);
    return p;
}

// Spreads a letter's rows over gradient indices 2 to 5. For 7 rows the result is 2, 2, 3, 3, 4, 4,
// 5; the cap keeps a row at or past `alto` on index 5.
std::uint8_t fila_degradado(int f, int alto) { return static_cast<std::uint8_t>(2 + std::min(3, 4 * f / alto)); }

// Digits 0 to 9 and "/" (frame 10), 8 × 16 each, tall and outlined.
Bytes digitos(std::array<int, 3> claro, std::array<int, 3> oscuro) {
    std::vector<Indexada> cuadros;
    // Drawn low in the 16-pixel cell: the screens put a digit 6 rows above
    // the text line it stands for.
    for (char c : std::string("0123456789/")) {
        Indexada d(8, 16);
        // The glyph covers columns 1 to 5 and rows 8 to 14, which leaves room inside the 8 × 16
        // cell for the outline on all sides.
        escribir(d, 1, 8, std::string(1, c), 1, [](int f) { return fila_degradado(f, 7); });
        contornear(d, 1);
        cuadros.push_back(d);
    }
    // Frames follow the order of the string, so the frame number of a digit is its value.
    return construir_pac(degradado(claro, oscuro, {24, 24, 56}), teselar(cuadros));
}

// Words on a rounded plate, one frame per word, each on its own palette row.
Bytes placas(int w, int h, const std::vector<std::string>& palabras, const std::vector<std::vector<std::uint16_t>>& paletas,
             int escala = 1) {
    std::vector<Indexada> cuadros;
    std::vector<int> filas;
    std::vector<std::uint16_t> paleta;
    for (std::size_t k = 0; k < palabras.size(); ++k) {
        Indexada img(8 * w, 8 * h);
        // The plate is two rounded boxes: the outer one in outline index 1, then one a pixel
        // smaller in index 6. Every palette passed in must therefore define colour 6.
        rellenar(img, 0, 1, 8 * w - 1, 8 * h - 2, 1, true);
        rellenar(img, 1, 2, 8 * w - 2, 8 * h - 3, 6, true);
        const std::string& s = palabras[k];
        // The last letter's spacing column is left out so that the word centres. "LV" is 11 wide,
        // and on a 16-pixel plate it starts at (16 - 11) / 2 = 2.
        const int ancho = 6 * static_cast<int>(s.size()) - 1, alto = 7 * escala;
        escribir(img, (8 * w - ancho) / 2, (8 * h - alto) / 2, s, escala, [&](int f) { return fila_degradado(f, alto); });
        cuadros.push_back(img);
        // Palette rows repeat when there are fewer palettes than words: with two, the words
        // alternate between rows 0 and 1. `paletas` must not be empty, or this divides by zero.
        filas.push_back(static_cast<int>(k % paletas.size()));
    }
    // Joined in the same order as the row numbers given above, so row n is paletas[n] as long as
    // each has 16 colours.
    for (const auto& p : paletas) paleta.insert(paleta.end(), p.begin(), p.end());
    return construir_pac(paleta, teselar(cuadros, filas));
}

// A rank badge: a shield with a letter.
Bytes insignias() {
    std::vector<Indexada> cuadros;
    const std::string letras = "SABC";
    for (char l : letras) {
        Indexada img(32, 24);
        for (int y = 1; y < 23; ++y) {
            // Half the shield's width: 12 down to the middle, then one less per row. Row 12 spans
            // columns 4 to 27 and row 22 just 14 to 17, which makes the point.
            const int media = y < 12 ? 12 : 12 - (y - 12);
            rellenar(img, 16 - media, y, 15 + media, y, static_cast<std::uint8_t>(y < 12 ? 6 : 7));
        }
        escribir(img, 14, 4, std::string(1, l), 2, [](int f) { return fila_degradado(f, 14); });
        // Comes after the letter, which lies wholly on the painted shield, so only the shield's
        // outer edge gets the outline.
        contornear(img, 1);
        cuadros.push_back(img);
    }
    std::vector<std::uint16_t> paleta;
    const std::array<std::array<int, 3>, 4> metales = {{{248, 216, 80}, {216, 224, 232}, {224, 144, 72}, {120, 184, 248}}};
    for (const auto& m : metales) {
        // Index 6 is the metal for the upper half and index 7 the same metal at three quarters for
        // the lower, such as 248 and 186.
        const auto p = degradado({112, 64, 24}, {48, 24, 16}, {32, 24, 48},
                                 {{m[0], m[1], m[2]}, {m[0] * 3 / 4, m[1] * 3 / 4, m[2] * 3 / 4}});
        paleta.insert(paleta.end(), p.begin(), p.end());
    }
    // Letters and metals are paired by position: frame 0, "S", uses palette row 0, the first
    // metal.
    return construir_pac(paleta, teselar(cuadros, {0, 1, 2, 3}));
}

// White lettering fading to pale grey, with the plate colour as the one extra, which lands on the
// index 6 that placas fills with.
std::vector<std::uint16_t> paleta_placa(std::array<int, 3> fondo) {
    return degradado({255, 255, 255}, {208, 216, 232}, {24, 24, 48}, {fondo});
}

// --- Portraits -------------------------------------------------------------

constexpr std::array<std::array<int, 3>, 4> kPieles = {{{248, 208, 168}, {224, 168, 120}, {168, 112, 72}, {120, 80, 56}}};
constexpr std::array<std::array<int, 3>, 5> kPelos = {{{40, 32, 32}, {120, 72, 32}, {232, 192, 88}, {192, 72, 40}, {64, 96, 200}}};

bool dentro_elipse(int x, int y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Face pictures: 1 outline, 2 skin, 3 skin shade, 4 hair, 5 hair light, 6
// eye white, 7 eye, 8 mouth.
std::vector<std::uint16_t> paleta_cara(std::uint32_t n) {
    // Skin repeats every 4 faces and hair every 10, two faces in a row sharing a colour. Face 7
    // takes skin 7 % 4 = 3 and hair (7 / 2) % 5 = 3.
    const auto& piel = kPieles[n % kPieles.size()];
    const auto& pelo = kPelos[(n / 2) % kPelos.size()];
    std::vector<std::array<int, 3>> c = {{32, 24, 32},
                                         piel,
                                         {piel[0] * 4 / 5, piel[1] * 4 / 5, piel[2] * 4 / 5},
                                         pelo,
                                         {std::min(255, pelo[0] + 60), std::min(255, pelo[1] + 60), std::min(255, pelo[2] + 60)},
                                         {248, 248, 248},
                                         {40, 56, 96},
                                         {176, 64, 64}};
    // Index 0 goes first so that the eight colours land on 1 to 8, the numbers cara paints with.
    std::vector<std::uint16_t> p = {0};
    for (const auto& x : c) p.push_back(color15(static_cast<std::uint8_t>(x[0]), static_cast<std::uint8_t>(x[1]), static_cast<std::uint8_t>(x[2])));
    return p;
}

// Draws in layers, each over the one before: neck, head, ears, hair, then the features and the
// outline. Moving the hair before the head would hide the fringe under skin.
Indexada cara(std::uint32_t n) {
    Indexada img(64, 64);
    // Three hairstyles: the fringe ends at row 20, 22 or 24, and style 2 adds long hair down both
    // sides.
    const int peinado = static_cast<int>(n % 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (x >= 27 && x <= 36 && y >= 40 && y <= 50) img.en(x, y) = x < 30 ? 3 : 2;  // neck
            if (dentro_elipse(x, y, 32, 27, 14, 17)) img.en(x, y) = x > 40 ? 3 : 2;
            if (dentro_elipse(x, y, 17, 29, 3, 4) || dentro_elipse(x, y, 47, 29, 3, 4)) img.en(x, y) = 3;  // ears
            const bool pelo = (dentro_elipse(x, y, 32, 20, 16, 13) && y < 20 + peinado * 2) ||
                              (peinado == 2 && dentro_elipse(x, y, 32, 30, 17, 19) && (x < 19 || x > 45));
            // Every seventh diagonal takes the lighter hair colour, which gives thin strands.
            if (pelo) img.en(x, y) = (x + y) % 7 == 0 ? 5 : 4;
        }
    // The eyes are centred on columns 25 and 39, either side of the face's middle at 32.
    for (int lado : {-1, 1}) {
        const int ox = 32 + lado * 7;
        rellenar(img, ox - 2, 27, ox + 2, 29, 6);
        // The two-pixel pupil sits towards the nose in both eyes: columns 25 and 26 on the left,
        // 38 and 39 on the right.
        rellenar(img, ox - 1 + (lado > 0 ? 0 : 1), 27, ox + (lado > 0 ? 0 : 1), 29, 7);
        rellenar(img, ox - 3, 24, ox + 2, 24, 4);  // brow
    }
    rellenar(img, 29, 37, 35, 37, 8);
    rellenar(img, 31, 31, 32, 34, 3);  // nose
    contornear(img, 1);
    return img;
}

// Bodies: shoulders and a shirt in two colours, one kit per family.
Indexada cuerpo(std::uint32_t clave) {
    Indexada img(64, 64);
    // The last two digits of the key choose the shirt: 1010000 is plain, 1010001 has upright
    // stripes 6 pixels wide, and 1010102 has a band below row 54.
    const int rayas = static_cast<int>(clave % 100 % 3);
    for (int y = 44; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The shoulders widen by a pixel on each side per row, from 14 at row 44 until they
            // fill the picture near the bottom.
            const int media = 14 + (y - 44);
            if (std::abs(x - 32) > media) continue;
            std::uint8_t i = 2;
            if (rayas == 1 && (x / 6) % 2) i = 3;
            if (rayas == 2 && y > 54) i = 3;
            // Tested last so that the collar covers any stripe beneath it.
            if (y < 48 && std::abs(x - 32) < 6) i = 4;  // collar
            img.en(x, y) = i;
        }
    contornear(img, 1);
    return img;
}

std::vector<std::uint16_t> paleta_cuerpo(std::uint32_t clave) {
    // Keys from 1020000 up are the second family, with another pair of shirt colours. The pattern
    // doesn't depend on the family, so 1010001 and 1020001 differ only in colour.
    const bool segunda = clave >= 1020000;
    return {0, color15(24, 24, 40), segunda ? color15(216, 40, 48) : color15(40, 96, 208),
            segunda ? color15(248, 248, 248) : color15(248, 216, 72), color15(248, 248, 248)};
}

// A list icon: the face at half size on a round plate.
Indexada icono_de_cara(const Indexada& c) {
    Indexada img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Index 9 lies just past the face's own colours 0 to 8; imagenes_demo must append the
            // plate colour there.
            if (dentro_elipse(x, y, 15.5, 15.5, 15.5, 15.5)) img.en(x, y) = 9;
            // The face is sampled from row 2y + 2, and y = 31 would ask for row 64, past the end
            // of the 64-row picture.
            if (y == 31) continue;
            const std::uint8_t i = c.indices[static_cast<std::size_t>(2 * y + 2) * 64 + 2 * x];
            if (i) img.en(x, y) = i;
        }
    return img;
}

// --- Backgrounds -----------------------------------------------------------

struct Lienzo {
    // Row-major pixels, starting as opaque black.
    std::vector<std::uint32_t> p = std::vector<std::uint32_t>(256 * 192, 0xFF000000u);
    // Ends are inclusive and clipped to the canvas, so a box partly or wholly outside is fine;
    // panel and palabra draw through here and are clipped the same way.
    void caja(int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = std::max(0, y0); y <= std::min(191, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(255, x1); ++x) p[static_cast<std::size_t>(y) * 256 + x] = c;
    }
    // A framed panel: a light edge, a dark body.
    void panel(int x0, int y0, int x1, int y1, std::uint32_t cuerpo) {
        caja(x0, y0, x1, y1, 0xFF5868A8);
        caja(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 0xFF101830);
        caja(x0 + 2, y0 + 2, x1 - 2, y1 - 2, cuerpo);
    }
    // Paints the word into a scratch image used as a mask, then copies each set pixel in colour
    // `c`; the background shows between the strokes.
    void palabra(int x, int y, const std::string& s, std::uint32_t c) {
        Indexada img(6 * static_cast<int>(s.size()), 7);
        escribir(img, 0, 0, s, 1, [](int) { return std::uint8_t{1}; });
        for (int f = 0; f < img.alto; ++f)
            for (int k = 0; k < img.ancho; ++k)
                if (img.en(k, f)) caja(x + k, y + f, x + k, y + f, c);
    }
};

Lienzo cielo() {
    Lienzo l;
    for (int y = 0; y < 192; ++y) {
        // Runs from 24 at the top to 55 at the bottom. The largest channel is then 55 + 40 = 95,
        // so no channel spills into its neighbour when shifted.
        const auto v = static_cast<std::uint32_t>(24 + y / 6);
        l.caja(0, y, 255, y, 0xFF000000u | (v / 2) << 16 | (v * 3 / 4) << 8 | (v + 40));
    }
    return l;
}

}  // namespace

std::vector<std::uint32_t> fondo_entrenamiento_demo() {
    Lienzo l = cielo();
    l.panel(2, 0, 253, 35, 0xFF1C2850);
    // The label box the overlay looks for, and what it says.
    l.caja(184, 12, 222, 22, 0xFFA0E8F8);
    l.palabra(187, 14, "LIBRE", 0xFF183048);
    l.panel(8, 36, 249, 148, 0xFF18203C);
    const char* nombres[7] = {"TIR", "FIS", "CON", "DEF", "RAP", "AGU", "VAL"};
    // Nine 12-pixel rows start at y = 39 and end at 146, the last line of the panel's body. The
    // first two get no name, hence r - 2 for the seven labels.
    for (int r = 0; r < 9; ++r) {
        const int t = 39 + 12 * r;
        l.caja(10, t, 247, t + 11, r % 2 ? 0xFF1E2A4C : 0xFF243258);
        l.caja(72, t + 5, 118, t + 6, 0xFF34447A);
        if (r >= 2) l.palabra(126, t + 3, nombres[r - 2], 0xFFD8E4F8);
    }
    l.panel(152, 160, 253, 188, 0xFF141C34);
    return l.p;
}

// Draws just the frames and two headings; the other panels stay blank.
std::vector<std::uint32_t> fondo_ficha_demo() {
    Lienzo l = cielo();
    l.panel(6, 5, 72, 71, 0xFF28386C);
    l.panel(76, 5, 253, 43, 0xFF1C2850);
    l.panel(76, 44, 253, 66, 0xFF18203C);
    l.panel(2, 84, 124, 188, 0xFF18203C);
    l.palabra(6, 89, "BOTAS", 0xFF8CA0C8);
    l.palabra(6, 136, "ACCESORIOS", 0xFF8CA0C8);
    l.panel(126, 84, 253, 188, 0xFF18203C);
    return l.p;
}

DemoImagenes demo_imagenes() {
    DemoImagenes d;
    // Twelve faces are enough to show each pairing of the four skins with the three hairstyles
    // once, since 4 and 3 share no factor.
    for (std::uint32_t n = 1; n <= 12; ++n) d.caras.push_back(n);
    // Techniques 2 and 5 have no banner: the card writes their names itself.
    d.tecnicas = {{1, "TIRO DE FUEGO"}, {3, "MURO DE HIELO"}, {4, "CABEZAZO TRUENO"}};
    return d;
}

std::map<std::string, Bytes> imagenes_demo(const DemoImagenes& d) {
    std::map<std::string, Bytes> archivos;

    const auto placa = [](std::array<int, 3> c) { return paleta_placa(c); };
    // Names must contain ".PAC": leer_archivo_menu ends its table at the first one that doesn't,
    // losing the blocks after it, and files each piece under the text before the dot.
    std::vector<std::pair<std::string, Bytes>> bloques = {
        {"MSUP_F00.PAC", digitos({240, 255, 255}, {120, 200, 232})},
        {"MSUP_F01.PAC", digitos({255, 248, 140}, {240, 160, 40})},
        {"MSUP_F02.PAC", digitos({255, 168, 168}, {224, 64, 64})},
        {"MSUP_F03.PAC", digitos({200, 255, 160}, {72, 200, 80})},
        {"MSUP_F04.PAC", digitos({255, 240, 112}, {240, 160, 32})},
        {"MSUP_F10.PAC", digitos({200, 240, 255}, {96, 176, 232})},
        {"MSUP_F05.PAC", placas(2, 2, {"PE", "PT"}, {placa({208, 120, 24}), placa({48, 152, 64})})},
        {"MSUP_F08.PAC", placas(2, 1, {"LV", "LV"}, {degradado({200, 240, 255}, {96, 176, 232}, {24, 24, 56}, {{40, 40, 88}})})},
        {"MSUP_F09.PAC", insignias()},
        {"MSUP_F12.PAC", placas(2, 2, {"C", "*"}, {placa({216, 168, 24}), placa({120, 72, 200})})},
    };
    std::vector<std::string> numeros;
    for (int k = 1; k <= 16; ++k) numeros.push_back(std::to_string(k));
    // Two palettes for sixteen numbers: odd numbers get the blue plate and even ones the red.
    bloques.push_back({"MSUP_F07.PAC", placas(3, 2, numeros, {placa({40, 72, 160}), placa({160, 40, 56})})});
    const std::pair<const char*, std::array<int, 3>> elementos[] = {
        {"MSUP_Z01.PAC", {208, 56, 32}}, {"MSUP_Z02.PAC", {56, 168, 72}}, {"MSUP_Z03.PAC", {48, 112, 216}}, {"MSUP_Z04.PAC", {152, 104, 48}}};
    // Matched by position with `elementos`, so the two lists must keep the same order.
    const char* nombres_elem[] = {"FUE", "VIE", "AGU", "TIE"};
    for (int k = 0; k < 4; ++k) bloques.push_back({elementos[k].first, placas(4, 2, {nombres_elem[k]}, {placa(elementos[k].second)})});
    // The blocks go in unpacked and the archive is compressed as a whole, because the reader
    // checks each block as it stands once the archive is unpacked.
    archivos["data_qx/pic2d/menu/en/SMStat.SPF_"] = comprimir_lz10(construir_archivo_menu(bloques));
    // A lone block, compressed by itself, with six words and six palettes so that each word has
    // its own row.
    archivos["data_qx/pic2d/menu/en/msup_z05.pac_"] = comprimir_lz10(
        placas(3, 2, {"TIR", "REG", "PAS", "DEF", "TEC", "ESP"},
               {placa({200, 64, 40}), placa({48, 144, 72}), placa({56, 104, 200}), placa({120, 88, 160}), placa({96, 96, 112}),
                placa({216, 160, 24})}));

    // Portraits: faces 100 × n (an odd n only under 100 × n + 1, the
    // fallback key), bodies for both families and a few variants.
    std::map<std::uint32_t, Bytes> caras, cuerpos;
    std::vector<std::pair<std::uint32_t, Bytes>> iconos;
    for (std::uint32_t n : d.caras) {
        const Indexada c = cara(n);
        // Face 3 is stored under 301 and face 4 under 400.
        caras[100 * n + (n % 2)] = comprimir_lz10(construir_retrato(paleta_cara(n), c));
        auto paleta = paleta_cara(n);
        // Keeps exactly nine colours so that the plate colour appended next gets index 9, as
        // icono_de_cara expects.
        paleta.resize(9, 0);
        paleta.push_back(color15(56, 72, 120));
        // Icons are keyed by the plain face number, unlike the portraits.
        iconos.push_back({n, comprimir_lz10(construir_icono(paleta, icono_de_cara(c)))});
    }
    for (std::uint32_t clave : {1010000u, 1020000u, 1010001u, 1010102u, 1020001u, 1020102u})
        cuerpos[clave] = comprimir_lz10(construir_retrato(paleta_cuerpo(clave), cuerpo(clave)));
    const auto fac = construir_paquete(caras), fab = construir_paquete(cuerpos);
    // The reader takes entry n's bytes from n × stride, so a packed icon must fit within one
    // stride. Pixels and palette are 512 + 32 = 544 bytes before packing, well below 0x400.
    const auto ih = construir_paquete_iconos(iconos, 0x400);
    // An index only makes sense with the body built alongside it, since its entries locate bytes
    // there; each pair must be replaced together.
    archivos["data_qx/face2d/fac.pkh"] = fac.cabecera;
    archivos["data_qx/face2d/fac.pkb"] = fac.cuerpo;
    archivos["data_qx/face2d/fab.pkh"] = fab.cabecera;
    archivos["data_qx/face2d/fab.pkb"] = fab.cuerpo;
    archivos["data_qx/pic3d/ih.pkh"] = ih.cabecera;
    archivos["data_qx/pic3d/ih.pkb"] = ih.cuerpo;

    // Banners: the name in tall letters on a red-to-dark plate, 112 × 16.
    std::map<std::uint32_t, Bytes> banners;
    const auto paleta_banner = degradado({255, 255, 255}, {232, 224, 200}, {64, 16, 16}, {{200, 40, 40}, {120, 16, 24}});
    for (const auto& [t, nombre] : d.tecnicas) {
        Indexada img(112, 16);
        // The right edge slants: row 1 is red up to column 98 and row 14 up to 85, each followed
        // by four dark columns. The rest, with rows 0 and 15, stays empty.
        for (int x = 0; x < 112; ++x)
            for (int y = 1; y < 15; ++y) img.en(x, y) = x < 100 - y ? 6 : (x < 104 - y ? 7 : 0);
        // Sixteen letters from x = 4 end at column 98, inside the 112; longer names are cut.
        // Double height fills rows 1 to 14, the same as the plate.
        escribir(img, 4, 1, nombre.substr(0, 16), 2, [](int f) { return fila_degradado(f, 14); });
        // Left uncompressed, unlike the portraits and icons, because leer_banner reads its entries
        // as raw PAC blocks.
        banners[t] = construir_pac(paleta_banner, teselar({img}));
    }
    const auto mbd = construir_paquete(banners);
    archivos["data_qx/pic2d/cmd/en/mbd_c.pkh"] = mbd.cabecera;
    archivos["data_qx/pic2d/cmd/en/mbd_c.pkb"] = mbd.cuerpo;
    return archivos;
}

}  // namespace kv::constructor
