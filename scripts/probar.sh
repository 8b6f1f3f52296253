#!/usr/bin/env bash
# The whole test suite, from a fresh machine: installs what is missing, builds
# SDL 3 when it is not cached, then builds and runs every test under
# AddressSanitizer and UndefinedBehaviorSanitizer, with warnings as errors,
# and runs each fuzz target for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

sdl=$(bash scripts/preparar.sh | tail -n 1)
trabajos=$(nproc)

echo "== desarrollo: ASan + UBSan =="
cmake --preset desarrollo -DKV_AVISOS_ERRORES=ON -DCMAKE_PREFIX_PATH="$sdl"
cmake --build --preset desarrollo -j "$trabajos"
ctest --preset desarrollo -j "$trabajos"

echo "== windows: the Windows code compiles with mingw-w64 =="
cmake --preset windows-comprobacion -DKV_AVISOS_ERRORES=ON
cmake --build --preset windows-comprobacion -j "$trabajos"
bash scripts/comprobar_exportaciones.sh build/windows-comprobacion/kv1_mods/kv1_mods.dll

if compgen -G "fuzz/*/CMakeLists.txt" >/dev/null; then
  echo "== fuzz: libFuzzer, bounded runs =="
  cmake --preset fuzz -DKV_AVISOS_ERRORES=ON -DCMAKE_PREFIX_PATH="$sdl"
  cmake --build --preset fuzz -j "$trabajos"
  ctest --preset fuzz -j "$trabajos"
fi
