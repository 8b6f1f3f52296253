#!/usr/bin/env bash
# Assembles the ARM routines the mods library writes into the game's memory
# (kv1_mods/arm/*.s) and writes their words as C++ arrays to
# kv1_mods/arm/rutinas.inc, which the library carries and which is committed:
# the library's build needs no ARM tools, only this script does
# (Debian's binutils-arm-none-eabi).
#
#   ensamblar_arm.sh              rewrites kv1_mods/arm/rutinas.inc
#   ensamblar_arm.sh --comprobar  only compares; status 1 when the committed
#                                 words differ from the assembled sources
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
carpeta="$raiz/kv1_mods/arm"
destino="$carpeta/rutinas.inc"
prefijo="${ARM_PREFIJO:-arm-none-eabi-}"

# source, array name, load address, words
rutinas=(
  "prueba1.s kRutinaPrueba1 0x023FA000 8"
  "prueba2.s kRutinaPrueba2 0x023FA100 16"
  "cartel.s  kRutinaCartel  0x023FA200 32"
)

obra=$(mktemp -d)
trap 'rm -rf "$obra"' EXIT

{
  echo "// Made by scripts/ensamblar_arm.sh from the sources beside this file; do not"
  echo "// edit by hand (a test assembles the sources again and compares)."
  for r in "${rutinas[@]}"; do
    read -r fuente nombre carga palabras <<<"$r"
    base="$obra/${fuente%.s}"
    "${prefijo}as" -march=armv5te -mcpu=arm946e-s -EL -o "$base.o" "$carpeta/$fuente"
    "${prefijo}ld" -EL -Ttext="$carga" -e 0 -o "$base.elf" "$base.o"
    "${prefijo}objcopy" -O binary -j .text "$base.elf" "$base.bin"
    largo=$(stat -c %s "$base.bin")
    if [ "$largo" -ne $((palabras * 4)) ]; then
      echo "ensamblar_arm: $fuente ocupa $largo bytes, se esperaban $((palabras * 4))" >&2
      exit 1
    fi
    echo ""
    echo "// $fuente, loaded at $carga."
    echo "inline constexpr std::uint32_t $nombre[$palabras] = {"
    od -An -v -tx4 -w16 --endian=little "$base.bin" | awk '{ printf "   "; for (i = 1; i <= NF; i++) printf " 0x%s,", toupper($i); printf "\n" }' | sed 's/0X/0x/g'
    echo "};"
  done
} > "$obra/rutinas.inc"

if [ "${1:-}" = --comprobar ]; then
  if ! diff -u "$destino" "$obra/rutinas.inc"; then
    echo "ensamblar_arm: $destino no corresponde a las fuentes; ejecuta scripts/ensamblar_arm.sh" >&2
    exit 1
  fi
  exit 0
fi
cp "$obra/rutinas.inc" "$destino"
