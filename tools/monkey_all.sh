#!/usr/bin/env bash
# The monkey on every scene of the build list that has a file, and on the showcase: a few
# seeds each, every run bounded by --max-seconds (and by a wall-clock guard, so a hang is
# caught as one). Then the built-in player plays from the start to step 2 with the
# preferences the monkey left behind. Meant for the sanitizer build: any report fails the run.
#
#   tools/monkey_all.sh [BUILD_DIR]      (default build-asan)
#
# SW_MONKEY_SEEDS (3), SW_MONKEY_EVENTS (3000) and SW_MONKEY_SECONDS (2000) change the amounts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
app=$build/slimeworks
seeds=${SW_MONKEY_SEEDS:-3}
events=${SW_MONKEY_EVENTS:-3000}
seconds=${SW_MONKEY_SECONDS:-2000}
guard=120  # wall-clock seconds a run may take before it counts as a hang (they take a few)

[ -x "$app" ] || { echo "monkey_all: no program at $app" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}

scenes=() missing=()
for name in $(grep -o '"[^"]*"' assets/scenes/build.json | tr -d '"' | grep -vx scenes); do
  if [ -f "assets/scenes/$name.json" ]; then scenes+=("$name"); else missing+=("$name"); fi
done
[ ${#missing[@]} -eq 0 ] || echo "monkey_all: no file yet for ${missing[*]}: skipped, and a run that reaches one ends there"

scenes+=(showcase)

work=$(mktemp -d /tmp/monkey_all.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Pictures the runs make stay with the runs, out of the user's own cache.
export XDG_CACHE_HOME=$work/cache
runs=0 failures=0 hangs=0 reports=0 crashes=0
started=$SECONDS

# run LABEL ARGS...: one headless run; fails on a non-zero status, a sanitizer report or a hang.
run() {
  local label=$1
  shift
  local out=$work/out.log err=$work/err.log status=0
  timeout "$guard" "$app" --headless --cache "$work/cache" "$@" >"$out" 2>"$err" || status=$?
  runs=$((runs + 1))
  local why=""
  if [ "$status" -eq 124 ]; then why="hang (no end within ${guard} s)"; hangs=$((hangs + 1))
  elif grep -qE "^(==[0-9]+==ERROR|SUMMARY): |runtime error: " "$err"; then why="sanitizer report"; reports=$((reports + 1))
  elif [ "$status" -gt 128 ]; then why="crash (signal $((status - 128)))"; crashes=$((crashes + 1))
  elif [ "$status" -ne 0 ]; then why="exit status $status"
  fi
  if [ "$status" -eq 2 ] && [ -z "$(grep -vE '^slimeworks: content error: assets/scenes/[^/]+\.json: no such scene file$' "$err")" ]; then
    local asked
    asked=$(sed -nE 's|^slimeworks: content error: assets/scenes/([^/]+)\.json: no such scene file$|\1|p' "$err")
    if [[ " ${missing[*]} " == *" $asked "* ]]; then
      echo "monkey_all: ok   $label (played on to $asked, which has no file yet)"
      return 0
    fi
  fi
  if [ -n "$why" ]; then
    failures=$((failures + 1))
    echo "monkey_all: FAIL $label: $why"
    tail -n 40 "$err" | sed 's/^/  | /'
    tail -n 5 "$out" | sed 's/^/  > /'
    return 1
  fi
  echo "monkey_all: ok   $label ($(tail -n 1 "$out" | cut -c1-60))"
}

for scene in "${scenes[@]}"; do
  prefs=$work/prefs-$scene
  for seed in $(seq 1 "$seeds"); do
    run "$scene seed $seed" --prefs "$prefs" --scene "$scene" --seed "$seed" --monkey "$events" \
      --max-seconds "$seconds" || true
  done
  # The game starts and plays on from whatever the monkey left in the preferences.
  if run "$scene: autoplay to scene2" --prefs "$prefs" --autoplay --until scene2 --max-seconds 600; then
    if ! grep -q " scene scene2 asked for$" "$work/out.log"; then
      failures=$((failures + 1))
      echo "monkey_all: FAIL $scene: autoplay did not reach scene2"
      tail -n 5 "$work/out.log" | sed 's/^/  > /'
    fi
  fi
done

echo "monkey_all: ${#scenes[@]} scenes (${scenes[*]}) x $seeds seeds x $events events, $runs runs in" \
  "$((SECONDS - started)) s: $failures failed, $crashes crashes, $reports sanitizer reports, $hangs hangs"
[ "$failures" -eq 0 ]
