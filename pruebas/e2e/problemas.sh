#!/usr/bin/env bash
# A broken mod as a player meets it: its row on the mods page shows "!", and
# its page lists its problems, in English and in Spanish. The window must
# show exactly the frame menu_png draws for the same state (three times
# larger), so what is compared is the whole page, text included.
#
# Usage: problemas.sh INSTALACION IMAGEN_NDS MOD_ROTO MENU_PNG
source "$(dirname "$0")/comun.sh" "$1"
mod_roto="$3" menu_png="$4"
copiar_instalacion
cp -a "$mod_roto" "$INST/mods/marcador_roto"   # present, not switched on

iniciar_x
# Row 5 of the mods page: the five demo mods switched on come first.
fila=5

# Compares the launcher's window with menu_png's frame for the same state
# (the options after --pagina), in `nombre`.png and `nombre`_esperado.png.
igual_a() {
  local nombre="$1"
  shift
  "$menu_png" "$trabajo/${nombre}_esperado.png" --rom "$INST/rom/kv1_eur.nds" --datos "$INST/datos" \
    --mods "$INST/mods" --idiomas "$INST/idiomas" --escala 3 "$@"
  local diferentes=""
  for _ in $(seq 1 30); do
    import -window "$ventana" "$trabajo/$nombre.png"
    diferentes=$(compare -metric AE "$trabajo/$nombre.png" "$trabajo/${nombre}_esperado.png" null: 2>&1 || true)
    [ "$diferentes" = 0 ] && return 0
    sleep 0.1
  done
  cp "$trabajo/$nombre.png" "$trabajo/${nombre}_esperado.png" "${KV_CAPTURAS:-/tmp}/" 2>/dev/null || true
  falla "$nombre: $diferentes pixels differ from menu_png's frame"
}

for idioma in en es; do
  printf 'textos=%s\nvoces=en\n' "$idioma" > "$INST/datos/idiomas.cfg"
  iniciar_lanzador
  # The first window found may be gone again (the renderer may make the
  # window anew): the one that takes the focus is the launcher's.
  for _ in $(seq 1 50); do
    ventana=$(esperar_ventana)
    timeout 2 xdotool windowfocus --sync "$ventana" 2>/dev/null && break
    sleep 0.1
  done
  # Mods, row 2 of the main page (frame y 130 to 147; frame point (x, y) is
  # window point (3x + 1, 3y + 1)); then the pointer off the window, where
  # it selects no row, and the keys down to the broken mod.
  xdotool mousemove --window "$ventana" 601 415
  xdotool click 1
  xdotool mousemove 1279 799
  igual_a "mods0_$idioma" --pagina 1 --fila 0 --idioma "$idioma"
  for _ in $(seq 1 $fila); do xdotool key --delay 60 Down; done
  igual_a "mods_$idioma" --pagina 1 --fila $fila --idioma "$idioma"
  xdotool key i
  igual_a "problemas_$idioma" --pagina 4 --mod $fila --idioma "$idioma"
  # Down scrolls the panel to the rest of the list.
  xdotool key --delay 60 Down Down Down
  igual_a "problemas_${idioma}_abajo" --pagina 4 --mod $fila --desplazamiento 3 --idioma "$idioma"
  kill -TERM "$lanzador_pid"
  esperar_fin
  [ "$ESTADO" = 0 ] || falla "exit status $ESTADO: $(cat "$trabajo/lanzador.log")"
  # The server may keep the ended launcher's window a moment: not the next one's.
  for _ in $(seq 1 50); do
    [ -z "$(ventana_visible)" ] && break
    sleep 0.1
  done
done
echo ok
