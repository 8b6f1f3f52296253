#!/usr/bin/env bash
# Redraws the README's screenshots with the demo installation's font and
# mods: the menu (docs/menu_*.png, menu_png) and the training overlay
# (docs/overlay_*.png, overlay_png).
set -euo pipefail
cd "$(dirname "$0")/.."

sdl=$(bash scripts/preparar.sh | tail -n 1)
cmake --preset publicacion -DCMAKE_PREFIX_PATH="$sdl" >/dev/null
cmake --build --preset publicacion -j "$(nproc)" --target capturas_menu capturas_overlay
