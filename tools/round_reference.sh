#!/bin/sh
# Makes the whole-round reference again: the log of one seeded headless round, timestamps
# included, which RoundReference.* compares line for line. Run it after a change that is meant
# to move what a round logs, check the diff (git diff tests/fixtures/round) and commit it.
#   tools/round_reference.sh [PROGRAM]   (default: build-ci/slimeworks, then build/slimeworks)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-}
if [ -z "$program" ]; then
    for p in "$root/build-ci/slimeworks" "$root/build/slimeworks"; do
        if [ -x "$p" ]; then program=$p; break; fi
    done
fi
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "round_reference: no program; build first or name it: $0 PROGRAM" >&2
    exit 1
fi
dir="$root/tests/fixtures/round"
prefs=$(mktemp -d)
out=$(mktemp)
trap 'rm -rf "$prefs" "$out"' EXIT
# A fresh preference folder: always a first round, as the test plays it.
# shellcheck disable=SC2046
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" $(cat "$dir/args") --prefs "$prefs" >"$out"
mv "$out" "$dir/round.log"
chmod 644 "$dir/round.log"
trap 'rm -rf "$prefs"' EXIT
echo "round_reference: wrote $dir/round.log ($(wc -l <"$dir/round.log") lines) with $program"
