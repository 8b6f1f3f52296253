#!/usr/bin/env bash
# The Windows launcher under Wine, as a player would start it:
#  - with Wine's own display driver on a virtual X server its window shows,
#    "Play" runs a whole session with the Windows stand-in runner and the
#    mods library, and clicking "Quit" ends it with status 0;
#  - when SDL cannot start it ends with status 1;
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

# 1. a window under Wine: Play, then Quit.
iniciar_lanzador
# Wine may replace the X window behind the launcher's window (when it is
# first activated, say): look it up again before every try.
clic_ventana() {
  local v
  v=$(xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | head -n 1 || true)
  [ -n "$v" ] && xdotool mousemove --window "$v" "$1" "$2" sleep 0.3 click 1 2>/dev/null || true
}

# "Play" (row 0): the Windows stand-in runner starts through CreateProcessA in
# the data folder with the log as its output, loads kv1_mods.dll by name and
# composes the demo's active mods into the image.
log="$INST/datos/ultima_sesion.log"
rm -f "$log" "$INST/datos/vantor_informe.txt"
for _ in $(seq 1 60); do
  grep -q "vantor .*: fin" "$log" 2>/dev/null && break
  [ -s "$log" ] || clic_ventana 600 276
  sleep 0.7
  kill -0 "$lanzador_pid" 2>/dev/null || falla "the launcher ended during Play: $(cat "$trabajo/lanzador.log")"
done
grep -q "vantor .*: fin" "$log" 2>/dev/null || falla "no game session after Play: $(cat "$log" 2>/dev/null)"
for linea in "vantor: kv1_mods.dll cargada" "[mods] 'dinero_infinito': 0 archivos aplicados, 2 trucos" \
             "[mods] paquete /data_qx/script/eve: 1 piezas de mods combinadas"; do
  tr -d '\r' <"$log" | grep -qxF "$linea" || falla "the session log lacks \"$linea\": $(cat "$log")"
done
grep -qx 'cwd .*datos' <(tr -d '\r' <"$INST/datos/vantor_informe.txt") || falla "the runner did not run in the data folder"

# The window comes back; "Quit" is the main page's last row (frame 3x).
for _ in $(seq 1 60); do
  clic_ventana 600 555
  sleep 0.7
  kill -0 "$lanzador_pid" 2>/dev/null || break
done
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO after Quit, expected 0: $(cat "$trabajo/lanzador.log")"

# 2. SDL cannot start
SDL_VIDEO_DRIVER=no_existe iniciar_lanzador
esperar_fin
[ "$ESTADO" = 1 ] || falla "exit status $ESTADO with no usable video driver, expected 1"
# 3. offscreen (last: stopping it is abrupt)
rm -rf "$INST/datos"
SDL_VIDEO_DRIVER=offscreen iniciar_lanzador
for _ in $(seq 1 100); do [ -d "$INST/datos" ] && break; sleep 0.2; done
[ -d "$INST/datos" ] || falla "offscreen: no data folder after 20 s: $(cat "$trabajo/lanzador.log")"
sleep 3
kill -0 "$lanzador_pid" 2>/dev/null || { esperar_fin; falla "offscreen: the launcher ended with status $ESTADO"; }
kill -KILL "$lanzador_pid"
wait "$lanzador_pid" 2>/dev/null || true
lanzador_pid=""

echo "ok"
