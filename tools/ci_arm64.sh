#!/usr/bin/env bash
# The ARM64 stage of CI (docs/porting.md): installs Debian's cross compiler, qemu's user-mode
# emulator, the :arm64 libraries and SDL_image's source, cross-builds, runs every test under the
# emulator, then plays a whole round and takes the gallery on both architectures and compares
# them.
# Run from the repository root, as root, after the x86-64 ci build (build-ci).
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive

seed=${SW_ARM64_SEED:-7}
x86=build-ci/slimeworks
arm=build-arm64/slimeworks
qemu=(qemu-aarch64-static -L /)  # as cmake/aarch64-linux-gnu.cmake says why
work=build-arm64/compare

# apt's source entries beside the machine's binary ones, for SDL_image's source package.
add_source_entries() {
  local out=/etc/apt/sources.list.d/slimeworks-deb-src
  if grep -qsE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources ||
    grep -qsE '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
    return 0
  fi
  local f entries=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    entries+=$(sed -E 's/^Types:.*/Types: deb-src/' "$f")$'\n\n'
  done
  [ -z "$entries" ] || printf '%s' "$entries" >"$out.sources"
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$out.list"
    [ -s "$out.list" ] || rm -f "$out.list"
  fi
}

if [ "${SW_ARM64_SKIP_INSTALL:-0}" != 1 ]; then
  dpkg --add-architecture arm64
  add_source_entries
  apt-get update
  apt-get install -y --no-install-recommends crossbuild-essential-arm64 qemu-user-static libsimde-dev \
    dpkg-dev libsdl2-dev:arm64 libjack-jackd2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64 \
    libsdl2-ttf-dev:arm64 libcurl4-openssl-dev:arm64 libfmt-dev:arm64 libcpp-httplib-dev:arm64 \
    libssl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 libzip-dev:arm64 libpng-dev:arm64 \
    libjpeg-dev:arm64
fi

# SDL_image is built from Debian's source of the very version installed, with our flags: the
# ARM binary package's SVG rasteriser fuses multiply-adds and rounds some curve edges a level
# apart from x86-64's (cmake/sdl_image.cmake). apt checks the source against the signed index.
version=$(dpkg-query -W -f='${Version}' libsdl2-image-dev:arm64)
src=build-arm64-src/libsdl2-image-$version
if [ ! -f "$src/.unpacked" ]; then
  rm -rf "$src"
  mkdir -p "$src.get"
  (cd "$src.get" && apt-get source -qq "libsdl2-image=$version" >/dev/null)
  tree=$(find "$src.get" -mindepth 2 -maxdepth 2 -name IMG_svg.c -printf '%h\n' | head -n 1)
  [ -n "$tree" ] || { echo "arm64: no SDL_image source tree in libsdl2-image $version" >&2; exit 1; }
  mv "$tree" "$src"
  rm -rf "$src.get"
  touch "$src/.unpacked"
fi

cmake --preset arm64 -DSW_SDL2_IMAGE_SOURCE="$PWD/$src"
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
# every picture, every ARM picture must equal theirs byte for byte. While some x86-64 pictures
# still differ from run to run, each ARM picture is held to the x86-64 versions of it and what
# matches none is only listed.
gallery() {  # DIR PROGRAM...
  local dir=$1
  shift
  mkdir -p "$dir"
  cp docs/gallery/shots.txt "$dir/"
  "$@" --gallery "$dir" --seed "$seed" --cache "$dir.cache" >"$dir.log"
}
for run in a b c; do gallery "$work/gallery-x86-$run" "$x86"; done
gallery "$work/gallery-arm" "${qemu[@]}" "$arm"
repeats=1 same=0 differ=0 total=0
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
    differ=$((differ + 1))
    echo "arm64: gallery picture $name differs from x86-64's:" \
      "$(build-ci/tools/picture_diff "$a" "$work/gallery-arm/$name" || true)" >&2
  fi
done
if [ "$repeats" = 1 ]; then
  echo "arm64: gallery with seed $seed: $same of $total pictures byte-identical to x86-64's"
  [ "$differ" -eq 0 ] && [ "$total" -gt 0 ] || failed=1
else
  echo "arm64: gallery with seed $seed: $same of $total pictures byte-identical to one of three x86-64 runs" \
    "(x86-64 does not repeat itself yet, so a difference is shown but does not fail)"
fi
exit "$failed"
