#!/usr/bin/env bash
# When SDL cannot be initialised, or the renderer cannot be made, the launcher
# ends at once with status 1 and says why on standard error: what failed and
# SDL's own reason.
source "$(dirname "$0")/comun.sh" "$1"
copiar_instalacion
casos=(
  # variable                    what failed
  "SDL_VIDEO_DRIVER=no_existe|SDL could not start / No se pudo iniciar SDL"
  "SDL_RENDER_DRIVER=no_existe|The renderer could not be created / No se pudo crear el renderizador"
)
for caso in "${casos[@]}"; do
  variable="${caso%%|*}"
  que="${caso#*|}"
  # The offscreen driver makes windows without an X server; the case's own
  # variable overrides it where it names the same one.
  export SDL_VIDEO_DRIVER=offscreen "${variable?}"
  iniciar_lanzador
  esperar_fin
  unset SDL_VIDEO_DRIVER SDL_RENDER_DRIVER
  [ "$ESTADO" = 1 ] || falla "$variable: exit status $ESTADO, expected 1"
  linea=$(grep -F "lanzador: $que: " "$trabajo/lanzador.log" || true)
  [ -n "$linea" ] || falla "$variable: no '$que' on standard error: $(cat "$trabajo/lanzador.log")"
  [ -n "${linea#lanzador: "$que": }" ] || falla "$variable: SDL's reason is missing: $linea"
done
echo "ok"
