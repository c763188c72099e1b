#!/usr/bin/env bash
# A windowed play-through with the frame recorder, beside the bare window presenting as many
# frames, in the same X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/frames.sh [BUILD_DIR=build] [SECONDS=120] [ARGS...]
# Prints, per scene, the frames, the worst frame and the 99th percentile of work (ms).
set -eu
build=${1:-build}
seconds=${2:-120}
shift $(( $# > 2 ? 2 : $# ))
out=$(mktemp -d)
"$build/slimeworks" --autoplay --max-seconds "$seconds" --prefs "$out/prefs" --frame-log "$out/game.log" "$@" \
    >"$out/game.out" 2>&1 || echo "game exited $?" >&2
frames=$(wc -l <"$out/game.log")
"$build/tools/bare_window" "$frames" "$out/bare.log"
summary() {
    awk '{n[$2]++; v[$2, n[$2]] = $3; if (!($2 in order)) order[$2] = ++k; name[k] = $2}
         END {for (i = 1; i <= k; i++) {s = name[i]; c = n[s]; m = 0
                  for (j = 1; j <= c; j++) a[j] = v[s, j]
                  asort(a); p = a[int(c * 0.99 + 0.999) > c ? c : int(c * 0.99 + 0.999)]
                  printf "%-10s frames %6d  worst %7.2f ms  p99 %6.2f ms\n", s, c, a[c], p; delete a}}' "$1"
}
summary "$out/game.log"
summary "$out/bare.log"
echo "logs in $out"
