#!/usr/bin/env bash
# Choosing Play hides the window, runs the stand-in runner in the data folder
# with the session's command line, and brings the window back when the game
# has ended. The runner loads kv1_mods by name and composes the demo mods
# into the image, and the session log shows it. The installation's folder
# name holds a space.
source "$(dirname "$0")/comun.sh" "$1"
imagen_nds="$2"
copiar_instalacion
mv "$INST" "$trabajo/mi instalacion"
INST="$trabajo/mi instalacion"
# The stand-in runner stays two seconds, like a short game, and leaves the
# image it composed the demo mods into where this test can read it.
compuesta="$INST/datos/compuesta.nds"
printf 'extra = --vantor-espera 2000 --volcar-rom "%s"\n' "$compuesta" >>"$INST/lanzador.ini"
informe="$INST/datos/vantor_informe.txt"
log="$INST/datos/ultima_sesion.log"

iniciar_x
iniciar_lanzador
pulsar_jugar "$(esperar_ventana)"
esperar "the runner to start ($(cat "$trabajo/lanzador.log"))" test -s "$informe"
[ -z "$(ventana_visible)" ] || falla "the window came back while the runner ran"

esperar_ventana >/dev/null
grep -q '^fin ' "$informe" || falla "the window came back before the runner ended"

espera_arg() { grep -qxF "arg $1" "$informe" || falla "the runner did not get '$1': $(cat "$informe")"; }
espera_arg "$INST/bin/vantor"
espera_arg "$INST/bios"
espera_arg "--rom"
espera_arg "$INST/rom/kv1_eur.nds"
espera_arg "--execution-model"
espera_arg "2000"
grep -qxF "cwd $INST/datos" "$informe" || falla "wrong working folder: $(grep '^cwd' "$informe")"
grep -qxF "env KV1_MODS_DIR=$INST/mods" "$informe" || falla "wrong KV1_MODS_DIR"
grep -qxF "env KV1_WIFI_PEERS" "$informe" || falla "KV1_WIFI_PEERS set for a normal game"
grep -q 'salida de errores' "$log" || falla "the runner's output is not in the log"

# The runner found the library by name through the session's search path,
# with every export, and the composition of the demo mods is in the log.
grep -qxF "kv1_mods kv1_mods.so" "$informe" || falla "the runner did not load kv1_mods: $(cat "$informe")"
grep -q '^falta ' "$informe" && falla "exports missing: $(grep '^falta ' "$informe")"
for linea in \
  "[mods] 'uniformes_clasicos': 1 archivos aplicados" \
  "[mods] 'marcador_grande': 1 archivos aplicados" \
  "[mods] 'entrenador_secreto': menu de entrenamiento disponible (se abre hablando con el NPC entrenador)" \
  "[mods] 'entrenador_secreto': 3 archivos aplicados" \
  "[mods] 'uniformes_retro': 1 archivos aplicados" \
  "[mods] 'dinero_infinito': 0 archivos aplicados, 2 trucos" \
  "[mods] /data_qx/logic/en/item.dat: 4 cambios de bytes aplicados" \
  "[mods] paquete /data_qx/script/act: 1 piezas de mods combinadas" \
  "[mods] paquete /data_qx/script/en/evet: 1 piezas de mods combinadas" \
  "[mods] paquete /data_qx/script/eve: 1 piezas de mods combinadas"; do
  grep -qxF "$linea" "$log" || falla "no '$linea' in the session log: $(cat "$log")"
done
# The composed image holds the mods' files: the English text (the launcher
# saved textos=en before starting the runner) and the replaced kits.
[ -s "$compuesta" ] || falla "the runner did not write the composed image"
"$imagen_nds" extraer "$compuesta" /data_qx/logic/en/marcador.STR "$trabajo/marcador.STR"
grep -qxF "Scoreboard: big digits" "$trabajo/marcador.STR" || falla "the English scoreboard text is not in the image"
"$imagen_nds" extraer "$compuesta" /data_qx/pic2d/kit/uniformes.bin "$trabajo/uniformes.bin"
cmp -s "$trabajo/uniformes.bin" "$INST/mods/uniformes_retro/data_qx/pic2d/kit/uniformes.bin" ||
  falla "the retro kits (after the classic ones in mods.cfg) are not in the image"

kill -TERM "$lanzador_pid"
esperar_fin
[ "$ESTADO" = 0 ] || falla "exit status $ESTADO, expected 0: $(cat "$trabajo/lanzador.log")"
echo "ok"
