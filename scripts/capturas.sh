#!/usr/bin/env bash
# Redraws the README's menu screenshots (docs/menu_*.png) with the menu_png
# tool from the demo installation's font and mods.
set -euo pipefail
cd "$(dirname "$0")/.."

sdl=$(bash scripts/preparar.sh | tail -n 1)
cmake --preset publicacion -DCMAKE_PREFIX_PATH="$sdl" >/dev/null
cmake --build --preset publicacion -j "$(nproc)" --target capturas_menu
