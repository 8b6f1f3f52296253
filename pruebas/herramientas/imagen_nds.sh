#!/usr/bin/env bash
# imagen_nds: a folder becomes an image, the image lists and gives back every
# file byte for byte, and mistakes end with status 1 (work) or 2 (usage).
set -euo pipefail
herramienta="$1"
t=$(mktemp -d "${TMPDIR:-/tmp}/kv_imagen_nds.XXXXXX")
trap 'rm -rf "$t"' EXIT
falla() { echo "FALLO: $*" >&2; exit 1; }

mkdir -p "$t/arbol/data_qx/font" "$t/arbol/a/b"
printf 'fuente' > "$t/arbol/data_qx/font/FONT12T.NFTR"
head -c 3000 /dev/urandom > "$t/arbol/a/b/datos.bin"
: > "$t/arbol/vacio"

"$herramienta" crear "$t/arbol" "$t/img.nds" --codigo ABCD
[ "$(head -c 16 "$t/img.nds" | tail -c 4)" = ABCD ] || falla "game code not at offset 12"
printf '/a/b/datos.bin\t3000\n/data_qx/font/FONT12T.NFTR\t6\n/vacio\t0\n' > "$t/esperado"
"$herramienta" listar "$t/img.nds" > "$t/lista"
diff "$t/esperado" "$t/lista" || falla "listing differs"
for r in /a/b/datos.bin /data_qx/font/FONT12T.NFTR /vacio; do
  "$herramienta" extraer "$t/img.nds" "$r" "$t/sale"
  cmp "$t/arbol$r" "$t/sale" || falla "$r comes back different"
done

estado() { set +e; "$@" >/dev/null 2>&1; echo $?; set -e; }
[ "$(estado "$herramienta" extraer "$t/img.nds" /no/esta "$t/sale")" = 1 ] || falla "missing file: status not 1"
[ "$(estado "$herramienta" extraer "$t/img.nds" /a/b "$t/sale")" = 1 ] || falla "directory extracted as a file"
[ "$(estado "$herramienta" listar "$t/no_existe.nds")" = 1 ] || falla "missing image: status not 1"
[ "$(estado "$herramienta" crear "$t/arbol" "$t/x.nds" --codigo KV)" = 2 ] || falla "short game code: status not 2"
[ "$(estado "$herramienta" borrar)" = 2 ] || falla "unknown command: status not 2"
[ "$(estado "$herramienta")" = 2 ] || falla "no command: status not 2"
"$herramienta" --help | grep -q 'imagen_nds crear' || falla "no usage text"
echo ok
