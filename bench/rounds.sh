#!/usr/bin/env bash
# Memory and speed over whole rounds, on one core: the built-in player plays from launch
# through ROUNDS rounds (start-up, menu, loading, the eight steps, the end screen and back to
# loading) with --measure, which logs the resident memory and the real time at every scene
# load. Beside it, in the same run, the peer: the main menu standing still for as much game
# time as the first round, so the ratio says what the round costs over the bare frame loop.
#
#   bench/rounds.sh [PROGRAM] [ROUNDS]     (defaults: ./build/slimeworks, 3)
#
# Fails (exit 1) when the memory after the last round is more than 5 % above the memory
# after the first, or when a round runs under 300 times real time.
set -euo pipefail
program=${1:-./build/slimeworks}
rounds=${2:-3}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one_core=()
if command -v taskset >/dev/null; then one_core=(taskset -c 0); fi

# The round starts are the loads of "loading"; the run stops as the (ROUNDS+1)-th is asked for.
"${one_core[@]}" "$program" --headless --autoplay --measure --prefs "$work/prefs" \
    --until "loading#$((rounds + 1))" --max-seconds $((rounds * 1000)) > "$work/rounds.log"

first_round=$(awk '/ measure: (scene loading|end) /{n++; if (n == 2) {print $1; exit}}' "$work/rounds.log")
"${one_core[@]}" "$program" --headless --measure --prefs "$work/prefs-still" --scene mainmenu \
    --max-seconds "$first_round" > "$work/still.log"

awk -v rounds="$rounds" -v stillfile="$work/still.log" '
    # Lines: GAME_TIME measure: scene NAME rss KB real S   /   GAME_TIME measure: end rss KB real S
    / measure: / {
        for (i = 1; i <= NF; i++) { if ($i == "rss") rss = $(i + 1); if ($i == "real") real = $(i + 1) }
        if ($3 == "end" || ($3 == "scene" && $4 == "loading")) {
            n++
            game[n] = $1; wall[n] = real; mem[n] = rss
        }
    }
    END {
        # n == 1 is the first loading screen, n == k + 1 the end of round k.
        if (n < rounds + 1) { print "rounds.sh: the run ended after " n - 1 " rounds" > "/dev/stderr"; exit 2 }
        while ((getline line < stillfile) > 0) {
            split(line, f, " ")
            if (f[2] == "measure:" && f[3] == "end") {
                for (i = 1; i in f; i++) { if (f[i] == "real") stillreal = f[i + 1]; if (f[i] == "rss") stillrss = f[i + 1] }
                stillgame = f[1]
            }
        }
        fail = 0
        printf "%-8s %12s %10s %10s %12s\n", "round", "game s", "real s", "x real", "RSS after"
        for (k = 1; k <= rounds; k++) {
            g = (k == 1 ? game[2] : game[k + 1] - game[k]); w = (k == 1 ? wall[2] : wall[k + 1] - wall[k])
            x = g / w
            printf "%-8d %12.1f %10.3f %10.0f %9d kB\n", k, g, w, x, mem[k + 1]
            if (x < 300) fail = 1
            if (k == 1) first = x
        }
        stillx = stillgame / stillreal
        printf "peer: the main menu standing still for %.1f s of game time: %.3f s real, %.0fx real time\n", stillgame, stillreal, stillx
        printf "a first round (from launch) runs at %.0fx real time, %.2f of the still menu'\''s speed\n", first, first / stillx
        growth = 100 * (mem[rounds + 1] - mem[2]) / mem[2]
        printf "memory after round %d: %d kB, after round 1: %d kB (%+.1f %%); the still menu ends at %d kB\n", rounds, mem[rounds + 1], mem[2], growth, stillrss
        if (growth > 5) fail = 1
        print (fail ? "over the limits (300x real time, 5 % growth)" : "within the limits (300x real time, 5 % growth)")
        exit fail
    }' "$work/rounds.log"
