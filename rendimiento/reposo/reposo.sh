#!/usr/bin/env bash
# What the launcher costs while its menu is shown and nobody touches it: the
# demo installation's launcher on a virtual X server (where nothing paces the
# loop by vsync), its own CPU time read from /proc over a stretch of seconds,
# one row per case, with the times it woke up (context switches of all its
# threads). Run by hand:
#
#   bash rendimiento/reposo/reposo.sh [INSTALACION] [SEGUNDOS]
#
# INSTALACION defaults to build/publicacion/instalacion (an optimised build:
# scripts/ejecutar.sh makes it), SEGUNDOS to 10. Goal: under 2 % of one core,
# and no wake-up at all once the menu is shown.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
inst="${1:-$raiz/build/publicacion/instalacion}"
segundos="${2:-10}"
[ -x "$inst/lanzador" ] || { echo "no launcher in $inst (build the publicacion preset first)" >&2; exit 2; }

trabajo=$(mktemp -d "${TMPDIR:-/tmp}/kv_reposo.XXXXXX")
xvfb=""
lanzador=""
terminar() {
  [ -n "$lanzador" ] && kill -KILL "$lanzador" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$trabajo"
}
trap terminar EXIT

exec {listo}<> <(:)
# -noreset: between two cases no client is left, and a server that resets
# then refuses the next one for a moment.
Xvfb -displayfd "$listo" -screen 0 1280x800x24 -nolisten tcp -noreset >"$trabajo/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 pantalla <&"$listo" || { echo "Xvfb did not start" >&2; exit 1; }
exec {listo}>&-
export DISPLAY=":$pantalla"

hz=$(getconf CLK_TCK)
# Clock ticks the process has spent in user and system mode.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Times any thread of the process went to sleep or was put off the CPU: each
# one follows a wake-up.
despertares() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# medir NAME [ENV=VALUE...] [-- X,Y,BUTTON...]: one row of the table; the
# clicks (window coordinates: frame point times 3, plus 1) lead to the page.
medir() {
  local nombre="$1"
  shift
  local entorno=() clics=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do entorno+=("$1"); shift; done
  [ "${1:-}" = -- ] && { shift; clics=("$@"); }
  rm -rf "$trabajo/inst"
  cp -a "$inst" "$trabajo/inst"
  env ASAN_OPTIONS=detect_leaks=0 "${entorno[@]}" "$trabajo/inst/lanzador" >"$trabajo/lanzador.log" 2>&1 &
  lanzador=$!
  local ventana=""
  for _ in $(seq 1 100); do
    ventana=$(xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | head -n 1 || true)
    [ -n "$ventana" ] && break
    sleep 0.1
  done
  [ -n "$ventana" ] || { echo "$nombre: no window: $(cat "$trabajo/lanzador.log")" >&2; exit 1; }
  sleep 1
  local clic
  for clic in "${clics[@]}"; do
    IFS=, read -r x y boton <<<"$clic"
    xdotool mousemove --window "$ventana" "$x" "$y" sleep 0.3 click "$boton" sleep 0.5
  done
  sleep 2  # start-up and the footer notice of a save are over
  local antes despues d_antes d_despues
  antes=$(ticks "$lanzador")
  d_antes=$(despertares "$lanzador")
  sleep "$segundos"
  despues=$(ticks "$lanzador")
  d_despues=$(despertares "$lanzador")
  kill -TERM "$lanzador"
  wait "$lanzador" 2>/dev/null || true
  lanzador=""
  awk -v n="$nombre" -v t=$((despues - antes)) -v hz="$hz" -v s="$segundos" -v d=$((d_despues - d_antes)) \
    'BEGIN { printf "| %-34s | %6.2f %% | %8d |\n", n, 100 * t / hz / s, d }'
}

echo "| idle menu, ${segundos} s of CPU time        | one core | wake-ups |"
echo "|------------------------------------|----------|----------|"
medir "main page"
medir "main page, software renderer" SDL_RENDER_DRIVER=software
medir "mods page" -- 601,415,1
medir "a mod's detail page" -- 601,415,1 601,274,3
medir "options page" -- 601,484,1
