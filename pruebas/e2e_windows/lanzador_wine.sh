#!/usr/bin/env bash
# The Windows launcher under Wine, as a player would start it, unzipped under
# a user folder whose name holds letters beyond ASCII ("José Núñez"):
#  - with Wine's own display driver on a virtual X server its window shows;
#    a mod whose folder name holds such letters is listed and switched on in
#    the menu, "Play" saves the settings and runs a whole session with the
#    Windows stand-in runner and the mods library, which composes that mod
#    too, and clicking "Quit" ends it with status 0;
#  - when SDL cannot start it ends with status 1 and says why on standard
#    error;
#  - with SDL's offscreen video driver it gets through start-up (data folder
#    made, window and renderer created: a failure there would end it at once
#    with status 1) and keeps running its loop.
# Wine cannot show whether a console window would appear on Windows.
source "$(dirname "$0")/../e2e/comun.sh" "$1"

iniciar_lanzador() {
  wine "$INST/lanzador.exe" >"$trabajo/lanzador.log" 2>&1 &
  lanzador_pid=$!
}

# Every Wine program of a Wine session shares one desktop process, started
# with the first of them: the suite runs them all on one virtual X server
# (DISPLAY), and only a lone run of this script brings its own.
[ -n "${DISPLAY:-}" ] || iniciar_x

copiar_instalacion
mkdir -p "$trabajo/José Núñez"
mv "$INST" "$trabajo/José Núñez/Kelvaro"
INST="$trabajo/José Núñez/Kelvaro"
# The mod comes last of all in the mods list: inactive, after the five demo mods.
mod="Camisetas de Begoña"
mkdir -p "$INST/mods/$mod/data_qx/logic/en"
echo "Marcador de Begoña" >"$INST/mods/$mod/data_qx/logic/en/marcador.STR"
printf '[Uno]\r\n02000000 00000001\r\n' >"$INST/mods/$mod/trucos.txt"

# 1. a window under Wine: Play, then Quit.
iniciar_lanzador
# Wine may replace the X window behind the launcher's window (when it is
# first activated, say): look it up again before every try.
ventana() { xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | head -n 1 || true; }
clic_ventana() {
  local v
  v=$(ventana)
  [ -n "$v" ] && xdotool mousemove --sync --window "$v" "$1" "$2" click 1 2>/dev/null || true
}
# The menu's rows (frame 20..380 x 70..200, three times larger): what a
# click on a row changes, and nothing else does.
filas() {
  local v
  v=$(ventana)
  [ -n "$v" ] && huella "$v" 1080x390+60+210 || echo "-"
}
filas_cambian() { [ "$(filas)" != "$1" ]; }
# Clicks and waits for the rows to change; a click may be lost while Wine
# activates the window: it is tried again.
clic_y_cambio() {
  local antes
  for _ in 1 2 3; do
    antes=$(filas)
    clic_ventana "$1" "$2"
    hasta 5 filas_cambian "$antes" && return 0
  done
  falla "a click at ($1, $2) changed nothing in the menu"
}
hay_ventana() { [ -n "$(ventana)" ]; }

# The window is up when Wine's X window for it is, and drawn when its rows are.
ESPERA=20 esperar "the launcher's window under Wine" hay_ventana
filas_dibujadas() { [ "$(filas)" != "-" ]; }
esperar "the launcher's first frame under Wine" filas_dibujadas
# Main page row 2 (Mods, frame y 130..147). The mods page has seven rows in
# two columns (five demo mods, this one, Back); the sixth (frame x 208..387,
# y 86..99) opens the new mod's page, whose left button (frame 44..193,
# 179..198) switches it on: mods.cfg names it last. Then Back (the right
# button) and Back again (the mods page's last row, frame y 102..115).
# (A first click on the header, off every row: the click that activates a
# window may not reach it.)
clic_ventana 601 61
clic_y_cambio 601 415
clic_y_cambio 895 280
clic_ventana 358 565
mod_activo() { tr -d '\r' <"$INST/mods/mods.cfg" | grep -qxF "$mod"; }
hasta 10 mod_activo || true
tr -d '\r' <"$INST/mods/mods.cfg" | tail -n 1 | grep -qxF "$mod" ||
  falla "switching the mod on did not write it into mods.cfg: $(cat "$INST/mods/mods.cfg")"
clic_y_cambio 841 565
clic_y_cambio 895 328

# "Play" (row 0): the Windows stand-in runner starts through CreateProcessW in
# the data folder with the log as its output, loads kv1_mods.dll by name and
# composes the demo's active mods into the image.
log="$INST/datos/ultima_sesion.log"
rm -f "$log" "$INST/datos/vantor_informe.txt"
sesion_terminada() { grep -q "vantor .*: fin" "$log" 2>/dev/null; }
sesion_empezada() { [ -s "$log" ]; }
for _ in $(seq 1 10); do
  sesion_terminada && break
  sesion_empezada || clic_ventana 600 276
  hasta 4 sesion_terminada && break
  kill -0 "$lanzador_pid" 2>/dev/null || falla "the launcher ended during Play: $(cat "$trabajo/lanzador.log")"
done
grep -q "vantor .*: fin" "$log" 2>/dev/null || falla "no game session after Play: $(cat "$log" 2>/dev/null)"
for linea in "vantor: kv1_mods.dll cargada" "[mods] 'dinero_infinito': 0 archivos aplicados, 2 trucos" \
             "[mods] paquete /data_qx/script/eve: 1 piezas de mods combinadas" \
             "[mods] '$mod': 1 archivos aplicados, 1 trucos"; do
  tr -d '\r' <"$log" | grep -qxF "$linea" || falla "the session log lacks \"$linea\": $(cat "$log")"
done
grep -qx 'cwd .*José Núñez.Kelvaro.datos' <(tr -d '\r' <"$INST/datos/vantor_informe.txt") ||
  falla "the runner did not run in the data folder: $(cat "$INST/datos/vantor_informe.txt")"
# Play saved every settings file first.
for archivo in lanzador.cfg controles.cfg idiomas.cfg kv1_menu.cfg; do
  [ -s "$INST/datos/$archivo" ] || falla "Play did not save $archivo"
done

# The window comes back; "Quit" is the main page's last row (frame 3x).
terminado() { ! kill -0 "$lanzador_pid" 2>/dev/null; }
for _ in $(seq 1 10); do
  clic_ventana 600 555
  hasta 4 terminado && break
done
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO after Quit, expected 0: $(cat "$trabajo/lanzador.log")"

# 2. SDL cannot start (no message box either: SDL's boxes need a video driver
#    of that name too). (A renderer that cannot be made is not tried here:
#    Wine's X11 driver fails with BadWindow when the box follows SDL_Quit.)
SDL_VIDEO_DRIVER=no_existe iniciar_lanzador
esperar_fin
[ "$ESTADO" = 1 ] || falla "exit status $ESTADO with no usable video driver, expected 1"
grep -q "lanzador: SDL could not start / No se pudo iniciar SDL: ." "$trabajo/lanzador.log" ||
  falla "no reason given when SDL cannot start: $(cat "$trabajo/lanzador.log")"
# 3. offscreen (last: stopping it is abrupt)
rm -rf "$INST/datos"
SDL_VIDEO_DRIVER=offscreen iniciar_lanzador
hasta 20 test -d "$INST/datos" || falla "offscreen: no data folder after 20 s: $(cat "$trabajo/lanzador.log")"
# Still running some seconds on: its loop goes on (an observation span, not
# a wait for anything).
sleep 3
kill -0 "$lanzador_pid" 2>/dev/null || { esperar_fin; falla "offscreen: the launcher ended with status $ESTADO"; }
kill -KILL "$lanzador_pid"
wait "$lanzador_pid" 2>/dev/null || true
lanzador_pid=""

echo "ok"
