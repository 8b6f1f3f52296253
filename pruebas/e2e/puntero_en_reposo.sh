#!/usr/bin/env bash
# A pointer resting on "Play over network" where the window opens selects
# nothing: Return then plays, as the selected row (Play) says.
#
# The frame (400 x 225) fills the 1200 x 675 window three times larger.
source "$(dirname "$0")/comun.sh" "$1"
copiar_instalacion
informe="$INST/datos/vantor_informe.txt"
printf 'extra = --vantor-espera 500\n' >>"$INST/lanzador.ini"
iniciar_x
enfocar() {
  for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$1" 2>/dev/null && break
    sleep 0.1
  done
}

# The pointer rests on "Play over network" (frame y 107 to 124) where the
# window opens (a first run says where that is): Return plays.
iniciar_lanzador
eval "$(xdotool getwindowgeometry --shell "$(esperar_ventana)")"
kill -TERM "$lanzador_pid"
esperar_fin
xdotool mousemove $((X + 3 * 200)) $((Y + 3 * 115))
iniciar_lanzador
pulsar_jugar_sin_mover() {
  for _ in 1 2 3; do
    enfocar "$1"
    xdotool key Return
    for _ in $(seq 1 40); do
      [ -z "$(ventana_visible)" ] && return 0
      sleep 0.05
    done
  done
  falla "Return did not play"
}
ventana=$(esperar_ventana)
origen="$X,$Y"
eval "$(xdotool getwindowgeometry --shell "$ventana")"
[ "$X,$Y" = "$origen" ] || falla "the window opened at $X,$Y, not at $origen as before"
pulsar_jugar_sin_mover "$ventana"
for _ in $(seq 1 100); do [ -s "$informe" ] && break; sleep 0.05; done
grep -q '^arg --instance-index' "$informe" && falla "Return played over the network"
grep -qxF "arg --rom" "$informe" || falla "no game started: $(cat "$informe" 2>/dev/null)"
esperar_ventana >/dev/null
kill -TERM "$lanzador_pid"
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO, expected 0"
echo "ok"
