#!/usr/bin/env bash
# The fuzz stage of CI (fuzz/README.md): builds every fuzz/NAME_fuzz.cpp with clang, libFuzzer
# and AddressSanitizer, and runs each for a bounded time from its seeds in fuzz/corpus/NAME/.
# A crash, leak, timeout or a target without seeds fails the stage. Run from the repository
# root, as root. SW_FUZZ_SECONDS sets each target's time (default 25), SW_FUZZ_SEED libFuzzer's
# seed (default 1, so that a run can be repeated).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
seconds=${SW_FUZZ_SECONDS:-25}
seed=${SW_FUZZ_SEED:-1}
build=${SW_FUZZ_BUILD:-build-fuzz}

if [ "${SW_FUZZ_SKIP_INSTALL:-0}" != 1 ]; then
  apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DSW_FUZZ=ON -DSW_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target fuzzers

shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets under fuzz/" >&2
  exit 1
fi
mkdir -p "$build/artifacts"
passed=0 failed=0
for src in "${targets[@]}"; do
  target=$(basename "$src" .cpp)
  name=${target%_fuzz}
  seeds=fuzz/corpus/$name
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "fuzz: $target has no seeds in $seeds" >&2
    failed=$((failed + 1))
    continue
  fi
  # What a run finds goes to a scratch corpus; the kept seeds are only read.
  scratch=$build/corpus/$name
  mkdir -p "$scratch"
  opts=()
  [ -f "fuzz/$target.options" ] && read -r -a opts <"fuzz/$target.options"
  echo "fuzz: $target for ${seconds} s from $(ls "$seeds" | wc -l) seeds"
  if "$build/fuzz/$target" -seed="$seed" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "${opts[@]}" "$scratch" "$seeds" >"$build/$name.log" 2>&1; then
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
  else
    failed=$((failed + 1))
    echo "fuzz: $target failed; replay with $build/fuzz/$target $build/artifacts/$name-*" >&2
    tail -n 60 "$build/$name.log" >&2
  fi
done
echo "fuzz: $passed targets ran clean, $failed failed"
[ "$failed" -eq 0 ]
