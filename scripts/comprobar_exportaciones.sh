#!/usr/bin/env bash
# Checks that the mods library exports exactly its interface, each name plain
# (C linkage: no C++ mangling, no @ decoration), so that a runner built
# separately binds them by name.
#
#   scripts/comprobar_exportaciones.sh build/windows-comprobacion/kv1_mods/kv1_mods.dll
#   scripts/comprobar_exportaciones.sh build/desarrollo/kv1_mods/kv1_mods.so
set -euo pipefail

biblioteca=${1:?uso: comprobar_exportaciones.sh kv1_mods.dll|kv1_mods.so}
# The list is the one the public header gives runners: its X-macro
# KV1_MODS_EXPORTACIONES, one X(name, type) per export.
cabecera="$(dirname "$0")/../kv1_mods/kv1_mods.h"
esperadas=$(sed -n '/^#define KV1_MODS_EXPORTACIONES(X)/,/^[^ ]/ s/^ *X(\([A-Za-z0-9_]*\),.*/\1/p' "$cabecera" | sort)
if [ -z "$esperadas" ]; then
  echo "comprobar_exportaciones: no export list in $cabecera" >&2
  exit 1
fi

case "$biblioteca" in
  *.dll)
    # The names listed under the export table's "[Ordinal/Name Pointer] Table".
    tabla=$(x86_64-w64-mingw32-objdump -p "$biblioteca")
    nombres=$(awk '/\[Ordinal\/Name Pointer\] Table/ { dentro = 1; next }
                   dentro && /^[ \t]*\[ *[0-9]+\]/ { print $NF; next }
                   dentro { dentro = 0 }' <<<"$tabla" | sort)
    ;;
  *)
    # Defined global dynamic symbols.
    nombres=$(objdump -T "$biblioteca" | awk '$2 ~ /g/ && $0 !~ /\*UND\*/ { print $NF }' | sort)
    ;;
esac

if [ "$nombres" != "$esperadas" ]; then
  echo "comprobar_exportaciones: $biblioteca exporta otra lista:" >&2
  diff <(echo "$esperadas") <(echo "$nombres") >&2 || true
  exit 1
fi
if grep -qE '@|^_Z' <<<"$nombres"; then
  echo "comprobar_exportaciones: nombres decorados en $biblioteca" >&2
  exit 1
fi
echo "comprobar_exportaciones: $biblioteca: $(wc -l <<<"$nombres") exportaciones, todas simples"
