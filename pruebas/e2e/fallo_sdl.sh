#!/usr/bin/env bash
# When SDL cannot be initialised the launcher ends at once with status 1.
source "$(dirname "$0")/comun.sh" "$1"
copiar_instalacion
SDL_VIDEO_DRIVER=no_existe iniciar_lanzador
esperar_fin
[ "$ESTADO" = 1 ] || falla "exit status $ESTADO, expected 1"
echo "ok"
