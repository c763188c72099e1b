#!/usr/bin/env bash
# Share of a core a scene takes when left alone in a window, beside the bare window presenting
# every frame for as long, in one X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/idle.sh [BUILD_DIR=build] [SECONDS=12] [SCENE...]
# Measured once the scene has settled: from the fourth second to a second before the end, every
# thread of the process counted (launch and the scene's entrance are left out).
set -eu
build=${1:-build}
seconds=${2:-12}
shift $(( $# > 2 ? 2 : $# ))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(mainmenu loading scene1 Scene9)
prefs=$(mktemp -d)
tick=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
measure() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 4
    local t0=$(cpu $pid) w0=$(date +%s.%N)
    sleep $((seconds - 5))
    local t1=$(cpu $pid) w1=$(date +%s.%N)
    wait $pid || true
    awk -v n="$name" -v a="$t0" -v b="$t1" -v w0="$w0" -v w1="$w1" -v tk="$tick" \
        'BEGIN {printf "%-10s settled %5.1f %% of a core\n", n, 100 * (b - a) / tk / (w1 - w0)}'
}
for s in "${scenes[@]}"; do
    measure "$s" "$build/slimeworks" --scene "$s" --max-seconds "$seconds" --prefs "$prefs"
done
measure bare "$build/tools/bare_window" $((seconds * 60))
rm -rf "$prefs"
