#!/usr/bin/env bash
# Play checks what a game needs before it starts anything, as a player meets
# it: with no runner, or with another game's image, the menu shows a page
# saying what is wrong and where (it stays until dismissed), nothing is
# started, and the window stays; standard error says it too.
#
# The frame (400 x 225) fills the 1200 x 675 window three times larger.
source "$(dirname "$0")/comun.sh" "$1"
imagen_nds="$2"
copiar_instalacion
informe="$INST/datos/vantor_informe.txt"
printf 'extra = --vantor-espera 500\n' >>"$INST/lanzador.ini"

iniciar_x

# The frame pixel (x, y) of a screenshot of window $1, as RRGGBB.
pixel() {
  import -window "$1" "$trabajo/ventana.png" 2>/dev/null || { echo "-"; return; }
  convert "$trabajo/ventana.png" -format "%[hex:p{$((3 * $2 + 1)),$((3 * $3 + 1))}]" info: | cut -c1-6
}
enfocar() {
  for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$1" 2>/dev/null && break
    sleep 0.1
  done
}
# Return until the message page's panel (orange border at frame x 15) shows.
pedir_y_ver_rechazo() {
  local ventana="$1"
  for _ in 1 2 3 4 5; do
    enfocar "$ventana"
    xdotool key Return
    for _ in $(seq 1 20); do
      [ "$(pixel "$ventana" 15 120)" = F89838 ] && return 0
      sleep 0.1
    done
  done
  falla "no message page after Play: $(cat "$trabajo/lanzador.log")"
}
# The launcher's one run: a refusal, dismissed, then Quit.
refusar() {
  iniciar_lanzador
  local ventana
  ventana=$(esperar_ventana)
  pedir_y_ver_rechazo "$ventana"
  [ -n "$(ventana_visible)" ] || falla "the window hid for a game that cannot start"
  [ ! -e "$informe" ] || falla "a runner was started: $(cat "$informe")"
  # The page stays until the player leaves it.
  sleep 3
  [ "$(pixel "$ventana" 15 120)" = F89838 ] || falla "the message went away by itself"
  xdotool key Return
  for _ in $(seq 1 20); do
    [ "$(pixel "$ventana" 15 120)" != F89838 ] && break
    sleep 0.1
  done
  [ "$(pixel "$ventana" 15 120)" != F89838 ] || falla "Return did not dismiss the message"
  kill -TERM "$lanzador_pid"
  esperar_fin
}

# 1. No runner.
mv "$INST/bin/vantor" "$trabajo/vantor"
refusar
grep -qF "lanzador: The emulator runner is missing. Put it here: $INST/bin/vantor" "$trabajo/lanzador.log" ||
  falla "the runner's absence was not said: $(cat "$trabajo/lanzador.log")"
mv "$trabajo/vantor" "$INST/bin/vantor"

# 2. Another game's image: refused, its game code named.
cp "$INST/rom/kv1_eur.nds" "$trabajo/kvrq.nds"
mkdir -p "$trabajo/arbol/datos"
echo otro >"$trabajo/arbol/datos/a.txt"
"$imagen_nds" crear "$trabajo/arbol" "$INST/rom/kv1_eur.nds" --codigo ABXE >/dev/null
refusar
grep -qF "lanzador: This ROM image is another game (game code ABXE), not Kelvaro (KVRQ): $INST/rom/kv1_eur.nds" \
  "$trabajo/lanzador.log" || falla "the other game was not named: $(cat "$trabajo/lanzador.log")"
cp "$trabajo/kvrq.nds" "$INST/rom/kv1_eur.nds"

echo "ok"
