#!/usr/bin/env bash
# A windowed play-through with the frame recorder (--frame-log), then the bare window
# (tools/bare_window) presenting as many frames, in the same X server:
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/frames.sh [BUILD_DIR=build] [OUT_DIR]
# The play-through is the built-in player over the whole round, from the start-up screen
# through every step to the end screen, in one launch, then the end screen left to play on
# in a launch of its own. Prints, per scene, the
# frames, the worst frame and the 99th percentile of work in ms (the first frame of each
# launch is left out: launch is measured by bench/launch.sh).
set -eu
build=${1:-build}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
: >"$out/game.log"
run() {
    "$build/slimeworks" --autoplay --prefs "$out/prefs" --frame-log "$out/part.log" "$@" >>"$out/game.out" 2>&1 ||
        echo "game exited $? ($*)" >&2
    tail -n +2 "$out/part.log" >>"$out/game.log"
}
run --until Scene9
run --scene Scene9 --max-seconds 30
# The peer presents 30 s of frames: its frames all cost the same.
"$build/tools/bare_window" 1800 "$out/bare.log"
here=$(dirname "$0")
"$here/frame_summary.sh" "$out/game.log"
"$here/frame_summary.sh" "$out/bare.log"
echo "logs in $out"
