#!/usr/bin/env bash
# A launcher left idle sleeps between frames (Xvfb gives it no vsync) but a
# key press still wakes it: after each second of idling, one key, and the
# row it selects shows.
# Left alone, it does not wake at all.
#
# Main page: five rows, frame y 84 + 23 i, their border one pixel left of
# x 115; white around the selected row. The frame fills the 1200 x 675
# window three times larger, so frame point (x, y) is window point
# (3x + 1, 3y + 1).
source "$(dirname "$0")/comun.sh" "$1"
copiar_instalacion
iniciar_x
xdotool mousemove 1279 799  # off the window-to-be: the pointer selects the row under it
iniciar_lanzador
ventana=$(esperar_ventana)
enfocar "$ventana"

# The selected row in one screenshot of the window, or "-".
fila_elegida() {
  timeout 20 import -window "$ventana" "$trabajo/ventana.png" || { echo "-"; return; }
  local i
  for i in 0 1 2 3 4; do
    if [ "$(convert "$trabajo/ventana.png" -format "%[hex:p{343,$((3 * (92 + 23 * i) + 1))}]" info:)" = FFFFFF ]; then
      echo "$i"
      return
    fi
  done
  echo "-"
}

# The first frame shows once the window is mapped and exposed; which row it
# selects is the pointer's business.
fila=-
alguna_elegida() { fila=$(fila_elegida); [ "$fila" != - ]; }
esperar "a row selected on screen" alguna_elegida
# A window that has only just appeared may not take a key yet: the first one
# is sent again until it arrives.
siguiente_elegida() { [ "$(fila_elegida)" = $(((fila + 1) % 5)) ]; }
for _ in $(seq 1 10); do
  xdotool key Down
  hasta 1 siguiente_elegida && break
done
fila=$(((fila + 1) % 5))
[ "$(fila_elegida)" = "$fila" ] || falla "Down never reached the launcher"

pasos=(
  # key  rows it moves
  "Down +1"
  "Up -1"
  "Down +1"
  "Down +1"
  "Up -1"
)
for paso in "${pasos[@]}"; do
  read -r tecla paso_fila <<<"$paso"
  fila=$(((fila + paso_fila + 5) % 5))
  sleep 1  # idle: the launcher is waiting for an event
  xdotool key "$tecla"
  # An idle launcher never wakes by itself (below): a key that did not wake
  # it would never show, which this bound tells apart from a slow machine.
  elegida_es() { [ "$(fila_elegida)" = "$fila" ]; }
  hasta 2 elegida_es || falla "after $tecla the screen shows row $(fila_elegida) selected, expected $fila"
done

# Idle, it does not wake at all: no thread of it is put to sleep again (which
# follows every wake-up) over a stretch of seconds. Its own device watcher
# stands in for SDL's look for new gamepads every three seconds.
# A launcher that looked every 3 s would wake in every stretch of 4 s; the
# last key's frame, late on a loaded machine, only in the first.
despertares() { cat /proc/"$lanzador_pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }
quieto() {
  local antes
  antes=$(despertares)
  sleep 4
  [ "$(despertares)" = "$antes" ]
}
quieto || quieto || quieto || falla "the idle launcher woke in each of three stretches of 4 s"

kill -TERM "$lanzador_pid"
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO, expected 0: $(cat "$trabajo/lanzador.log")"
echo "ok"
