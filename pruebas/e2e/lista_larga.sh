#!/usr/bin/env bash
# A long mods list as a player walks it: 30 mods, Down 29 times from the
# first, and the window shows exactly the frame the menu draws for the 30th
# mod selected (compared with menu_png's picture of that state: the page
# that holds it, its row selected). Right then switches it on in mods.cfg.
#
# Usage: lista_larga.sh INSTALACION IMAGEN_NDS MENU_PNG
source "$(dirname "$0")/comun.sh" "$1"
menu_png="$3"
copiar_instalacion
rm -rf "$INST/mods"
mkdir -p "$INST/mods"
for i in $(seq 1 30); do mkdir "$INST/mods/Mod $i"; done
mods_cfg="$INST/mods/mods.cfg"

iniciar_x
xdotool mousemove 1279 799  # off the window-to-be
iniciar_lanzador
ventana=$(esperar_ventana)
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$ventana" 2>/dev/null && break
  sleep 0.1
done

# The main page's Mods row (row 2): Down Down Return, sent again until the
# mods page is up (a key sent before the window takes it is lost).
captura() { import -window "$ventana" "$trabajo/ventana.png" 2>/dev/null; }
"$menu_png" "$trabajo/mods0.png" --rom "$INST/rom/kv1_eur.nds" --mods "$INST/mods" --datos "$INST/datos" \
  --idiomas "$INST/idiomas" --pagina 1 --fila 0 --escala 3
igual() { [ "$(compare -metric AE -fuzz 2% "$trabajo/ventana.png" "$1" null: 2>&1 || true)" = 0 ]; }
for _ in 1 2 3 4 5; do
  xdotool key --delay 80 Down Down Return
  sleep 0.5
  captura && igual "$trabajo/mods0.png" && break
  xdotool key Escape
  sleep 0.3
  xdotool key Up Up  # back to Play, wherever the keys stopped
done
captura && igual "$trabajo/mods0.png" || falla "the mods page did not open as menu_png draws it"

for _ in $(seq 1 29); do xdotool key Down; done
"$menu_png" "$trabajo/esperada.png" --rom "$INST/rom/kv1_eur.nds" --mods "$INST/mods" --datos "$INST/datos" \
  --idiomas "$INST/idiomas" --pagina 1 --fila 29 --escala 3
for _ in $(seq 1 20); do
  captura && igual "$trabajo/esperada.png" && break
  sleep 0.2
done
igual "$trabajo/esperada.png" ||
  falla "after Down x 29 the window is not the frame with Mod 30 selected ($(compare -metric AE -fuzz 2% \
    "$trabajo/ventana.png" "$trabajo/esperada.png" null: 2>&1 || true) pixels differ)"

xdotool key Right
for _ in $(seq 1 20); do
  [ "$(grep -v '^#' "$mods_cfg" 2>/dev/null | tr -d '\r')" = "Mod 30" ] && break
  sleep 0.1
done
[ "$(grep -v '^#' "$mods_cfg" | tr -d '\r')" = "Mod 30" ] || falla "Right did not switch Mod 30 on: $(cat "$mods_cfg")"

kill -TERM "$lanzador_pid"
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO, expected 0"
echo "ok"
