#!/usr/bin/env bash
# The same benchmark program of two builds, run in turns so that both meet
# the same load on the machine: median CPU time per case, and the ratio.
#
#   bash rendimiento/comparar.sh ANTES NUEVO [FILTRO] [RONDAS]
#
# ANTES and NUEVO are the two executables (for example the benchmark built
# from an older commit in a worktree of its own, and today's), FILTRO a
# --benchmark_filter, RONDAS how many turns each (default 5).
set -euo pipefail
antes="$1" nuevo="$2" filtro="${3:-.}" rondas="${4:-5}"
trabajo=$(mktemp -d "${TMPDIR:-/tmp}/kv_comparar.XXXXXX")
trap 'rm -rf "$trabajo"' EXIT
for r in $(seq 1 "$rondas"); do
  for lado in antes nuevo; do
    "${!lado}" --benchmark_filter="$filtro" --benchmark_format=csv 2>/dev/null |
      awk -F, -v l="$lado" 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"?$/ { gsub(/"/, "", $1); print l, $1, $4, $5 }' \
        >>"$trabajo/tiempos"
  done
done
printf "| %-40s | %12s | %12s | %6s |\n" "case (CPU time, median)" "before" "now" "ratio"
printf "|%s|%s|%s|%s|\n" "------------------------------------------" "--------------" "--------------" "--------"
# Median CPU time of each case on each side.
awk '{ k = $2; v[$1 " " k] = v[$1 " " k] " " $3; u[k] = $4; casos[k] = 1 }
     function mediana(s,   a, n, i, j, t) {
       n = split(s, a, " ")
       for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
       return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
     }
     END {
       for (k in casos) {
         a = mediana(v["antes " k]); n = mediana(v["nuevo " k])
         printf "| %-40s | %9.2f %-2s | %9.2f %-2s | %6.2f |\n", k, a, u[k], n, u[k], (a > 0 ? n / a : 0)
       }
     }' "$trabajo/tiempos" | sort
