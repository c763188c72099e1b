#!/usr/bin/env bash
# The ARM64 stage of CI (docs/porting.md): installs Debian's cross compiler, qemu's user-mode
# emulator and the :arm64 libraries, cross-builds, runs every test under the emulator, then
# plays a whole round and takes the gallery on both architectures and compares them.
# Run from the repository root, as root, after the x86-64 ci build (build-ci).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

seed=${SW_ARM64_SEED:-7}
x86=build-ci/slimeworks
arm=build-arm64/slimeworks
qemu=(qemu-aarch64-static -L /)  # as cmake/aarch64-linux-gnu.cmake says why
work=build-arm64/compare

if [ "${SW_ARM64_SKIP_INSTALL:-0}" != 1 ]; then
  dpkg --add-architecture arm64
  apt-get update
  apt-get install -y --no-install-recommends crossbuild-essential-arm64 qemu-user-static libsimde-dev \
    libsdl2-dev:arm64 libjack-jackd2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64 \
    libsdl2-ttf-dev:arm64 libcurl4-openssl-dev:arm64 libfmt-dev:arm64 libcpp-httplib-dev:arm64 \
    libssl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libzip-dev:arm64
fi

cmake --preset arm64
cmake --build --preset arm64
ctest --preset arm64

[ -x "$x86" ] || { cmake --preset ci && cmake --build --preset ci; }
rm -rf "$work"
mkdir -p "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failed=0

# A whole round. Each side runs twice: what two runs of the x86-64 build agree on is what the
# ARM build must give too (every line with its timestamp where those repeat, else the scenes in
# order). Each run has its own preferences and picture cache, never the user's.
round=(--headless --autoplay --until loading#2 --seed "$seed" --prefs "$work/prefs")
play() {  # NAME PROGRAM...
  local name=$1
  shift
  rm -rf "$work/prefs"
  "$@" "${round[@]}" --cache "$work/cache-$name" >"$work/$name.log"
  grep -E '^[0-9.]+ scene ' "$work/$name.log" >"$work/$name.scenes" || true
  sed -E 's/^[0-9.]+ //' "$work/$name.scenes" >"$work/$name.names"
}
play x86-a "$x86"
play x86-b "$x86"
play arm "${qemu[@]}" "$arm"
if [ ! -s "$work/x86-a.scenes" ]; then
  echo "arm64: the x86-64 round logged no scene line" >&2
  failed=1
elif cmp -s "$work/x86-a.log" "$work/x86-b.log"; then
  if cmp -s "$work/x86-a.log" "$work/arm.log"; then
    echo "arm64: round with seed $seed: all $(wc -l <"$work/arm.log") lines equal, timestamps included" \
      "($(wc -l <"$work/arm.scenes") scene lines)"
  else
    echo "arm64: round with seed $seed: the log differs from x86-64's:" >&2
    diff "$work/x86-a.log" "$work/arm.log" >&2 || true
    failed=1
  fi
elif cmp -s "$work/x86-a.scenes" "$work/x86-b.scenes"; then
  if cmp -s "$work/x86-a.scenes" "$work/arm.scenes"; then
    echo "arm64: round with seed $seed: $(wc -l <"$work/arm.scenes") scene lines equal, timestamps included"
  else
    echo "arm64: round with seed $seed: the scene lines differ from x86-64's:" >&2
    diff "$work/x86-a.scenes" "$work/arm.scenes" >&2 || true
    failed=1
  fi
elif cmp -s "$work/x86-a.names" "$work/arm.names"; then
  echo "arm64: round with seed $seed: $(wc -l <"$work/arm.names") scenes in the same order" \
    "(timestamps do not repeat between two x86-64 runs, so they are not compared)"
else
  echo "arm64: round with seed $seed: the scenes differ from x86-64's:" >&2
  diff "$work/x86-a.names" "$work/arm.names" >&2 || true
  failed=1
fi

# The gallery with the same seed, picture for picture. Three x86-64 runs: when they agree on
# every picture, every ARM picture must equal theirs byte for byte, or differ only by one level
# in a few pixels (at most 4): Debian's SVG rasteriser for ARM is built with fused multiply-adds,
# beyond our flags, and rounds a curve's edge here and there the other way (docs/porting.md).
# Anything more fails the stage. While some x86-64 pictures still differ from run to run, each
# ARM picture is held to the x86-64 versions of it and what matches none is only listed.
gallery() {  # DIR PROGRAM...
  local dir=$1
  shift
  mkdir -p "$dir"
  cp docs/gallery/shots.txt "$dir/"
  "$@" --gallery "$dir" --seed "$seed" --cache "$dir.cache" >"$dir.log"
}
for run in a b c; do gallery "$work/gallery-x86-$run" "$x86"; done
gallery "$work/gallery-arm" "${qemu[@]}" "$arm"
repeats=1 same=0 near=0 differ=0 total=0
for a in "$work"/gallery-x86-a/*.png; do
  name=$(basename "$a")
  for run in b c; do cmp -s "$a" "$work/gallery-x86-$run/$name" || repeats=0; done
done
for a in "$work"/gallery-x86-a/*.png; do
  name=$(basename "$a")
  total=$((total + 1))
  matched=0
  for run in a b c; do cmp -s "$work/gallery-x86-$run/$name" "$work/gallery-arm/$name" && matched=1; done
  if [ "$matched" = 1 ]; then
    same=$((same + 1))
  else
    what=$(build-ci/tools/picture_diff "$a" "$work/gallery-arm/$name" || true)
    echo "arm64: gallery picture $name differs from x86-64's: $what" >&2
    # "N pixels differ, by at most M"
    read -r n _ _ _ _ _ m <<<"$what" || true
    if [[ "$n" =~ ^[0-9]+$ && "$m" =~ ^[0-9]+$ ]] && [ "$n" -le 4 ] && [ "$m" -le 1 ]; then
      near=$((near + 1))
    else
      differ=$((differ + 1))
    fi
  fi
done
if [ "$repeats" = 1 ]; then
  echo "arm64: gallery with seed $seed: $same of $total pictures byte-identical to x86-64's," \
    "$near within one level in at most 4 pixels, $differ further apart"
  [ "$differ" -eq 0 ] && [ "$total" -gt 0 ] || failed=1
else
  echo "arm64: gallery with seed $seed: $same of $total pictures byte-identical to one of three x86-64 runs" \
    "(x86-64 does not repeat itself yet, so a difference is shown but does not fail)"
fi
exit "$failed"
