#!/usr/bin/env bash
# Mutation check of the training rules' partner limit: removes the line that
# bounds a point by the partner's room (leaving its operand used), builds the rules' tests in the
# desarrollo build and expects them to fail; the source is put back however
# the script ends. Run after `cmake --preset desarrollo` (scripts/probar.sh
# configures it).
#   bash scripts/mutar_limite_pareja.sh
set -euo pipefail
cd "$(dirname "$0")/.."

fuente=kv1_mods/ent/reglas.cpp
linea='limite = std::min(limite, y + libre);'
grep -qF "$linea" "$fuente" || { echo "FALLO: $fuente no tiene la linea '$linea'" >&2; exit 1; }

copia=$(mktemp "${TMPDIR:-/tmp}/kv_reglas.XXXXXX")
cp -p "$fuente" "$copia"
restaurar() {
  cp -p "$copia" "$fuente"
  rm -f "$copia"
  # Back to the real rules in the build too.
  cmake --build --preset desarrollo --target pruebas_ent >/dev/null 2>&1 || true
}
trap restaurar EXIT

# The line becomes a use of `y` alone, so that the mutant still builds with
# warnings as errors.
sed 's/limite = std::min(limite, y + libre);/(void)y;/' "$copia" > "$fuente"
! grep -qF "$linea" "$fuente" || { echo "FALLO: la linea sigue en $fuente" >&2; exit 1; }
cmake --build --preset desarrollo --target pruebas_ent
if build/desarrollo/pruebas/ent/pruebas_ent --gtest_filter='Reglas.*' --gtest_brief=1; then
  echo "FALLO: sin el limite de la pareja las pruebas de las reglas siguen pasando" >&2
  exit 1
fi
echo "bien: sin el limite de la pareja una prueba de las reglas falla"
