#!/usr/bin/env bash
# Builds the demo installation (synthetic ROM, demo mods, stand-in runner) and
# starts the launcher in it.
set -euo pipefail
cd "$(dirname "$0")/.."

sdl=$(bash scripts/preparar.sh | tail -n 1)
cmake --preset publicacion -DCMAKE_PREFIX_PATH="$sdl" >/dev/null
cmake --build --preset publicacion -j "$(nproc)"
exec build/publicacion/instalacion/lanzador
