#!/usr/bin/env bash
# Per scene of a frame log ("FRAME SCENE WORK_MS" lines): frames, worst frame, 99th percentile.
#   bench/frame_summary.sh LOG...
cat "$@" | sort -k2,2 -k3,3g | awk '
    function flush() { if (c) { q = int(c * 0.99 + 0.999); if (q > c) q = c
        printf "%-10s frames %6d  worst %7.2f ms  p99 %6.2f ms\n", s, c, a[c], a[q] } }
    $2 != s { flush(); s = $2; c = 0 }
    { a[++c] = $3 }
    END { flush() }'
