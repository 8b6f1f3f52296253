#!/usr/bin/env bash
# The real launcher opens its window under a virtual X server and ends with
# status 0 when asked to quit (SIGTERM arrives as a quit event).
source "$(dirname "$0")/comun.sh" "$1"
copiar_instalacion
iniciar_x
iniciar_lanzador
ventana=$(esperar_ventana)
xwininfo -id "$ventana" | grep -q 'Width: 1200' || falla "window is not 1200 wide: $(xwininfo -id "$ventana")"
xwininfo -id "$ventana" | grep -q 'Height: 675' || falla "window is not 675 high"
kill -TERM "$lanzador_pid"
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO, expected 0: $(cat "$trabajo/lanzador.log")"
[ -d "$INST/datos" ] || falla "the data folder was not created"
echo "ok"
