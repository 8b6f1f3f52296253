/*
 * kv1_mods.h: everything an emulator runner needs to load and drive the
 * Kelvaro mods library (kv1_mods.dll on Windows, kv1_mods.so elsewhere).
 *
 * The runner loads the library by name and binds each export by its plain,
 * undecorated name (C linkage, the platform's standard calling convention).
 * The suffix `_v1` of an export is the version of the interface: a change to
 * an export's parameters or meaning gets a new name with a new suffix, and
 * the old name keeps working, so a runner built against this header keeps
 * working with later libraries. `kv1_pk_combinar` has no suffix; it exists
 * for C++ callers only and is not part of the C interface below.
 *
 * The records carry a `version` of their own, which says which fields exist:
 * a runner fills in the version matching the fields it provides, and the
 * library never touches fields beyond that version.
 *
 * All exports must be called from one thread, one call at a time; the
 * library holds no locks and starts no threads. Failures are results or log
 * lines, never exceptions.
 */
#ifndef KV1_MODS_H
#define KV1_MODS_H

#include <stdint.h>

#if defined(_WIN32)
#  if defined(KV1_MODS_CONSTRUYENDO)
#    define KV1_MODS_API __declspec(dllexport)
#  else
#    define KV1_MODS_API
#  endif
#else
#  define KV1_MODS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Records the runner lends the library -------------------------------- */

/* The only version of HostRom the library accepts. */
#define KV1_HOSTROM_VERSION 1

/*
 * The ROM image, lent to kv1_mods_componer_v1 for the length of that call.
 * Every callback receives `usuario` unchanged as its first argument.
 */
typedef struct HostRom {
    uint32_t version;                                      /* exactly KV1_HOSTROM_VERSION */
    void* usuario;                                         /* the runner's own context */
    uint8_t* (*datos)(void* usuario);                      /* first byte of the image; may move after redimensionar */
    uint64_t (*tamano)(void* usuario);                     /* current size of the image in bytes */
    int (*redimensionar)(void* usuario, uint64_t tamano);  /* grow to at least `tamano`; nonzero = done */
    void (*log)(const char* linea);                        /* one finished line, no newline; may be NULL.
                                                              Must stay callable while the library is loaded. */
} HostRom;

/*
 * HostMem versions:
 *   0  the record is ignored (no cheat codes run in that frame);
 *   1  the six accessors below are valid;
 *   2  (or more) `copiar` exists as well, and may still be NULL.
 */
#define KV1_HOSTMEM_SIN_DATOS 0
#define KV1_HOSTMEM_ACCESOS 1
#define KV1_HOSTMEM_COPIA 2

/*
 * The emulated DS memory, lent to kv1_mods_fotograma_v1. Addresses are DS
 * bus addresses (main memory is 0x02000000 to 0x023FFFFF); values are
 * little-endian. A record with a nonzero version is kept by the library and
 * must stay valid while the library is loaded.
 */
typedef struct HostMem {
    uint32_t version;                                           /* see the HostMem versions above */
    uint32_t (*leer32)(uint32_t direccion);                     /* read a 32-bit word */
    uint16_t (*leer16)(uint32_t direccion);                     /* read a halfword */
    uint8_t (*leer8)(uint32_t direccion);                       /* read a byte */
    void (*escribir32)(uint32_t direccion, uint32_t valor);     /* write a word */
    void (*escribir16)(uint32_t direccion, uint32_t valor);     /* write the low 16 bits of `valor` */
    void (*escribir8)(uint32_t direccion, uint32_t valor);      /* write the low 8 bits of `valor` */
    int (*copiar)(uint32_t direccion, void* destino, uint32_t largo); /* version >= 2 only, may be NULL:
                                                                    copy a block of memory; nonzero = done */
} HostMem;

/*
 * The training character's signal. A mod's event script opens the training
 * overlay by storing this word in a 32-bit game variable (any word-aligned
 * address in main memory). The library watches for it once per frame: it
 * reads the places where it has seen it before (0x020DC0FC to begin with,
 * up to 8 places remembered) and, while none of them holds it and the runner
 * gives `copiar`, searches the whole main memory every 20 frames. A place
 * found by that search counts only when the halfword just before it is
 * neither 1 nor 2 (that is how the script's own copy of the word is told
 * apart from the variable). The word is cleared at once, so one write opens
 * the overlay once; nothing happens unless an active mod supplies
 * "fondo_entrenamiento.argb".
 */
#define KV1_SENAL_NPC 0x6B1E5A9Du

/* Width of one name field of kv1_mods_lista_v1 and kv1_mods_guardar_v1,
   terminating NUL included (names are cut to 63 bytes). */
#define KV1_MODS_NOMBRE 64

/* ---- Exports ------------------------------------------------------------- */

/* At boot, before the game reads any file: composes the active mods into the
   image. 0 when `rom` is NULL or its version is not KV1_HOSTROM_VERSION
   (then nothing changes); otherwise 1, whatever went wrong inside (that is
   logged). With the environment variable KV1_SIN_MODS set (not empty, not
   "0"; the launcher's "play without mods") nothing is composed, no cheat
   code is loaded or run, and the log says so. */
KV1_MODS_API int kv1_mods_componer_v1(const HostRom* rom);

/* Once per emulated frame: watches for the training character's signal and
   for super-technique uses (against the last valid record, so these also run
   when `mem` is NULL or of version 0, once one has been given), then runs
   every loaded cheat code when `mem` is valid (not NULL, version not 0). The
   library keeps 0x023FA000 to 0x023FC3BF of main memory for its own routines
   and tables while a mod grades techniques. */
KV1_MODS_API void kv1_mods_fotograma_v1(const HostMem* mem);

/* How many cheat codes the last compositions loaded. */
KV1_MODS_API uint32_t kv1_mods_trucos_v1(void);

/* Fills up to `max` entries with the mod folders (sorted by bytes) and
   whether each is active in mods.cfg; returns the entries filled. */
KV1_MODS_API int kv1_mods_lista_v1(char (*nombres)[KV1_MODS_NOMBRE], int* activos, int max);

/* Stores a new active set in mods.cfg: listed mods switched off are removed,
   mods switched on are appended; everything else keeps its place. */
KV1_MODS_API void kv1_mods_guardar_v1(const char (*nombres)[KV1_MODS_NOMBRE], const int* activos, int n);

/* ---- The training overlay ------------------------------------------------
 *
 * The overlay is the library's own training screen and player card, drawn
 * over the game's two screens. The game's training character opens it (the
 * frame call sees the character's signal); the runner may offer a key of its
 * own as well. While it is open the runner shows the overlay's screens and
 * hands the overlay the player's keys and touches instead of the game.
 *
 * Every frame, after kv1_mods_fotograma_v1, a runner calls
 *   kv1_mods_overlay_teclas_v1   with the DS keys,
 *   kv1_mods_overlay_toque_v1    with the touch screen,
 *   kv1_mods_overlay_dibujar_v1  to get the screens to show while it is open.
 * Keys and touch are reported every frame, also while the overlay is closed:
 * a key or touch already held when it opens is not taken as a new press.
 * Opening, drawing and every action need the training background of a mod
 * and a HostMem seen by kv1_mods_fotograma_v1; without them the overlay
 * stays closed.
 */

/* DS key mask bits (set = pressed), as the DS reports its keys. Other bits
   are ignored. */
#define KV1_TECLA_A 0x001u
#define KV1_TECLA_B 0x002u
#define KV1_TECLA_DERECHA 0x010u
#define KV1_TECLA_IZQUIERDA 0x020u
#define KV1_TECLA_ARRIBA 0x040u
#define KV1_TECLA_ABAJO 0x080u
#define KV1_TECLA_R 0x100u
#define KV1_TECLA_L 0x200u
/* A mask meaning "no valid key state this frame": nothing is pressed by it
   and the keys held so far count as released. */
#define KV1_TECLAS_NINGUNA 0xFFFFu

/* Size of both overlay screens: 0xAARRGGBB pixels, row-major from the
   top-left corner. */
#define KV1_PANTALLA_ANCHO 256
#define KV1_PANTALLA_ALTO 192

/* The request value of kv1_mods_overlay_dibujar_v1 that asks for the player
   card on the top screen. */
#define KV1_OVERLAY_CON_FICHA 256

/* 1 when the runner should offer its own key to open and close the overlay:
   the environment variable KV1_TECLA_T began with "1" at the first call and
   a mod gave the training background. Otherwise 0. */
KV1_MODS_API int kv1_mods_overlay_disponible_v1(void);

/* 1 while the overlay is open, else 0. */
KV1_MODS_API int kv1_mods_overlay_activo_v1(void);

/* Opens the overlay when it is closed, closes it when open. Does nothing
   without the training background or before a valid HostMem was seen. */
KV1_MODS_API void kv1_mods_overlay_alternar_v1(void);

/* The DS keys of this frame (KV1_TECLA_* bits in the low 16 bits, or
   KV1_TECLAS_NINGUNA). Call it every frame. A key acts on the frame it goes
   down; held arrows repeat. */
KV1_MODS_API void kv1_mods_overlay_teclas_v1(uint32_t teclas);

/* The touch screen of this frame, in bottom-screen pixels; `pulsado`
   nonzero while it is pressed. Call it every frame. A touch acts on the
   frame it begins; a touch held on an arrow repeats. */
KV1_MODS_API void kv1_mods_overlay_toque_v1(int x, int y, int pulsado);

/* Draws the overlay while it is open. `arriba` is the runner's own top
   screen; `peticion` is KV1_OVERLAY_CON_FICHA to ask for the player card
   there (drawn only when a mod gave the card background); `reservado1` and
   `reservado2` are not read. Returns 1 with the top screen to show in
   *salida_arriba (the card, or `arriba` itself) and the bottom screen in
   *salida_abajo; the buffers stay valid until the next call. Returns 0,
   touching neither output, when the overlay is closed, the training
   background is absent or no HostMem was seen. Also runs the overlay's
   per-frame work (held keys repeating, the notice counting down), so a
   runner calls it once per frame. */
KV1_MODS_API int kv1_mods_overlay_dibujar_v1(const uint32_t* arriba, int peticion, int reservado1, int reservado2,
                                             const uint32_t** salida_arriba, const uint32_t** salida_abajo);

/* The Ctrl key for a runner without Windows key state: nonzero = Ctrl held
   from now on, 0 = released. While it is held, an arrow assigns or takes
   back as many points as possible at once. On Windows the library also
   reads the keyboard itself (Ctrl counts as held when either says so);
   elsewhere this call is the only way to report it. */
KV1_MODS_API void kv1_mods_overlay_ctrl_v1(int pulsado);

/* Types for binding the exports by name (dlsym / GetProcAddress). */
typedef int (*kv1_mods_componer_v1_t)(const HostRom*);
typedef void (*kv1_mods_fotograma_v1_t)(const HostMem*);
typedef uint32_t (*kv1_mods_trucos_v1_t)(void);
typedef int (*kv1_mods_lista_v1_t)(char (*)[KV1_MODS_NOMBRE], int*, int);
typedef void (*kv1_mods_guardar_v1_t)(const char (*)[KV1_MODS_NOMBRE], const int*, int);
typedef int (*kv1_mods_overlay_disponible_v1_t)(void);
typedef int (*kv1_mods_overlay_activo_v1_t)(void);
typedef void (*kv1_mods_overlay_alternar_v1_t)(void);
typedef void (*kv1_mods_overlay_teclas_v1_t)(uint32_t);
typedef void (*kv1_mods_overlay_toque_v1_t)(int, int, int);
typedef int (*kv1_mods_overlay_dibujar_v1_t)(const uint32_t*, int, int, int, const uint32_t**, const uint32_t**);
typedef void (*kv1_mods_overlay_ctrl_v1_t)(int);

#ifdef __cplusplus
}  /* extern "C" */

#include <cstddef>
#include <map>
#include <vector>

/*
 * Adds or replaces numbered pieces of a game package (.pkh header, .pkb
 * body). 1 when merged, with both outputs replaced; 0 when the package is
 * refused, with both outputs untouched. Exported with C linkage under its
 * plain name, but its containers make it usable only from C++ built with
 * the same standard library.
 */
extern "C" KV1_MODS_API int kv1_pk_combinar(const uint8_t* cabecera, std::size_t largo_cabecera,
                                            const uint8_t* cuerpo, std::size_t largo_cuerpo,
                                            const std::map<uint32_t, std::vector<uint8_t>>& piezas,
                                            std::vector<uint8_t>& cabecera_salida,
                                            std::vector<uint8_t>& cuerpo_salida);
typedef int (*kv1_pk_combinar_t)(const uint8_t*, std::size_t, const uint8_t*, std::size_t,
                                 const std::map<uint32_t, std::vector<uint8_t>>&, std::vector<uint8_t>&,
                                 std::vector<uint8_t>&);

/*
 * Every export with the type to bind it as, for a runner that binds them all
 * by name: X(name, type) once per export. For example
 *   #define CAMPO(nombre, tipo) tipo nombre = nullptr;
 *   struct Kv1Mods { KV1_MODS_EXPORTACIONES(CAMPO) };
 */
#define KV1_MODS_EXPORTACIONES(X)                   \
    X(kv1_mods_componer_v1, kv1_mods_componer_v1_t) \
    X(kv1_mods_fotograma_v1, kv1_mods_fotograma_v1_t) \
    X(kv1_mods_trucos_v1, kv1_mods_trucos_v1_t)     \
    X(kv1_mods_lista_v1, kv1_mods_lista_v1_t)       \
    X(kv1_mods_guardar_v1, kv1_mods_guardar_v1_t)   \
    X(kv1_mods_overlay_disponible_v1, kv1_mods_overlay_disponible_v1_t) \
    X(kv1_mods_overlay_activo_v1, kv1_mods_overlay_activo_v1_t) \
    X(kv1_mods_overlay_alternar_v1, kv1_mods_overlay_alternar_v1_t) \
    X(kv1_mods_overlay_teclas_v1, kv1_mods_overlay_teclas_v1_t) \
    X(kv1_mods_overlay_toque_v1, kv1_mods_overlay_toque_v1_t) \
    X(kv1_mods_overlay_dibujar_v1, kv1_mods_overlay_dibujar_v1_t) \
    X(kv1_mods_overlay_ctrl_v1, kv1_mods_overlay_ctrl_v1_t) \
    X(kv1_pk_combinar, kv1_pk_combinar_t)
#endif

#endif /* KV1_MODS_H */
