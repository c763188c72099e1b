#!/usr/bin/env bash
# Share of a core a scene takes when left alone in a window, beside the bare window presenting
# every frame for as long, in one X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/idle.sh [BUILD_DIR=build] [SECONDS=10] [SCENE...]
set -eu
build=${1:-build}
seconds=${2:-10}
shift $(( $# > 2 ? 2 : $# ))
scenes=("$@")
[ ${#scenes[@]} -gt 0 ] || scenes=(mainmenu loading scene1 Scene9)
prefs=$(mktemp -d)
for s in "${scenes[@]}"; do
    /usr/bin/env time -f "$s %e s wall, %U+%S s cpu" -o /tmp/idle.$$ "$build/slimeworks" --scene "$s" \
        --max-seconds "$seconds" --prefs "$prefs" >/dev/null 2>&1 || true
    awk '{split($5, c, "+"); printf "%-10s %5.1f %% of a core\n", $1, 100 * (c[1] + c[2]) / $2}' /tmp/idle.$$
done
/usr/bin/env time -f "bare %e s wall, %U+%S s cpu" -o /tmp/idle.$$ "$build/tools/bare_window" $((seconds * 60)) >/dev/null 2>&1
awk '{split($5, c, "+"); printf "%-10s %5.1f %% of a core\n", $1, 100 * (c[1] + c[2]) / $2}' /tmp/idle.$$
rm -f /tmp/idle.$$
