// The overlay's two screens as the player sees them: the training screen
// (the DS bottom screen) and the player card (the DS top screen).
//
// Both are redrawn from scratch on every drawing call from the game's memory,
// its tables and its pictures; where a picture is missing a plain text or a
// flat box stands in for it. The backgrounds come from mods and may be absent
// (the screens are then drawn over black).
#pragma once

namespace ent {

// The "Aceptar" and "Salir" buttons as last drawn: {left x, width}. Their
// row is 162 to 173. Touch input hit-tests them.
extern int g_boton_a[2];
extern int g_boton_b[2];

// Draws the training screen of the shown player (`ent::jug`) into `ent::buf`
// with row `fila` (0 to 8) selected. It also counts the notice down: each call
// that shows `ent::aviso` takes one frame off `ent::aviso_t`.
void dibujar_entrenamiento(int fila);

// Draws the player card of `slot` into `ent::buf_arriba`. It goes through
// `ent::buf`, which holds the training screen again when it returns.
void dibujar_ficha(int slot);

}  // namespace ent
