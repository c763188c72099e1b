#!/usr/bin/env bash
# Both painters side by side: a windowed round with the built-in player (start-up screen to
# the next round's loading screen) for each painter at 1280x800 and at 2560x1600, all four at
# once, each in an X server of its own (Xvfb; the GPU is Mesa's llvmpipe, so only the main
# thread's own time and the bytes uploaded say anything of a phone):
#   bench/painters.sh [BUILD_DIR=build] [OUT_DIR]
# Prints, per run and scene: frames, the main thread's CPU time per frame (median, 99th
# percentile, worst), the share of a core that is (CPU time over 60 frames a second), bytes
# uploaded per frame (median, mean) and draw calls per frame (median), from --frame-log.
set -eu
build=${1:-build}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
runs=()
for painter in cpu gpu; do
    for size in 1280x800 2560x1600; do
        name=$painter-$size
        runs+=("$name")
        rm -rf "$out/prefs-$name"
        # llvmpipe's threads are bounded, so four runs share the machine fairly.
        xvfb-run -a -s "-screen 0 ${size}x24" env LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy \
            "$build/slimeworks" --autoplay --renderer "$painter" --size "$size" --prefs "$out/prefs-$name" \
            --until 'loading#2' --frame-log "$out/$name.log" >"$out/$name.out" 2>&1 &
    done
done
wait
summary() {
    # FRAME SCENE WORK_MS CPU_MS UPLOAD_BYTES DRAW_CALLS; the first frame (launch) is left out.
    # `steady`: only the frames that upload nothing (the scene's pictures are up).
    tail -n +2 "$1" | if [ "${2:-}" = steady ]; then awk '$5 == 0'; else cat; fi | sort -k2,2 -k4,4g | awk '
        function flush() { if (!c) return
            q = int(c * 0.99 + 0.999); if (q > c) q = c
            m = int((c + 1) / 2)
            printf "%-10s %6d %7.2f %7.2f %7.2f %5.1f%% %10.0f %10.0f %5d\n", s, c, a[m], a[q], a[c],
                100 * sum / (c * 1000 / 60), mid(up, c), tot / c, mid(calls, c) }
        function mid(v, k,   i, j, t, w) { for (i = 1; i <= k; i++) w[i] = v[i]
            for (i = 2; i <= k; i++) { t = w[i]; for (j = i - 1; j >= 1 && w[j] > t; j--) w[j + 1] = w[j]; w[j + 1] = t }
            return w[int((k + 1) / 2)] }
        $2 != s { flush(); s = $2; c = 0; sum = 0; tot = 0 }
        { a[++c] = $4; sum += $4; up[c] = $5; tot += $5; calls[c] = $6 }
        END { flush() }'
}
for name in "${runs[@]}"; do
    echo "== $name: scene frames cpu-median cpu-p99 cpu-worst core bytes-median bytes-mean calls-median"
    summary "$out/$name.log"
    echo "-- $name, frames that upload nothing:"
    summary "$out/$name.log" steady
done
echo "logs in $out"
