#!/usr/bin/env bash
# Launch to first presented frame, whole processes, the game beside a bare SDL2 program that
# presents through the window surface (tools/bare_window), interleaved in one X server.
#   xvfb-run -a bench/launch.sh [BUILD_DIR=build] [RUNS=15]
# Prints the median and best of each and their ratio.
set -eu
build=${1:-build}
runs=${2:-15}
game=("$build/slimeworks" --max-seconds 0.001 --prefs "$(mktemp -d)")
peer=("$build/tools/bare_window")
g=() p=()
stamp() { local t0=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || true; echo "$EPOCHREALTIME - $t0" | bc; }
for _ in $(seq "$runs"); do
    g+=("$(stamp "${game[@]}")")
    p+=("$(stamp "${peer[@]}")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
gm=$(median "${g[@]}") pm=$(median "${p[@]}")
printf 'game  median %.3f s  best %.3f s\n' "$gm" "$(best "${g[@]}")"
printf 'peer  median %.3f s  best %.3f s\n' "$pm" "$(best "${p[@]}")"
printf 'ratio (median) %.2f\n' "$(echo "$gm / $pm" | bc -l)"
