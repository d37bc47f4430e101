#!/usr/bin/env bash
# Glyphra's one entry point: sets up what a fresh Debian machine lacks,
# builds the kit, and runs its tests or one of its programs.
#
#   ./kit.sh test                 build everything and run all tests, then
#                                 again with the sanitizers, then the fuzzers
#   ./kit.sh run PROGRAM [ARGS]   build PROGRAM and run it (editor: in my-fonts/,
#                                 the others in demos/, beside FONTS/)
#
# GLYPHRA_BUILD (default build/) and GLYPHRA_JOBS (default: all cores)
# choose the build directory and the parallel jobs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${GLYPHRA_BUILD:-$root/build}
jobs=${GLYPHRA_JOBS:-$(nproc 2>/dev/null || echo 2)}

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libpng-dev
  clang libclang-rt-14-dev
  xvfb xdotool xauth python3 imagemagick tmux
  console-setup-linux fonts-terminus xfonts-base
  kbd xfonts-utils pcf2bdf desktop-file-utils
)
programs=(editor textfont demo-widths demo-menu demo-chooser demo-browse demo-viewer demo-shapes demo-textmode)

say() { echo "kit.sh: $*" >&2; }

usage() {
  cat >&2 <<USAGE
usage: ./kit.sh test
       ./kit.sh run PROGRAM [ARGS...]
programs: ${programs[*]}
USAGE
  exit 2
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    say "need root (or sudo) to run: $*"
    exit 1
  fi
}

# Installs the Debian packages that are missing; nothing when all are there.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "no dpkg-query: not a Debian system, make sure these are installed: ${packages[*]}"
    return
  fi
  local missing=() package
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return
  say "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
}

configure() {
  cmake -S "$root" -B "$build" -DGLYPHRA_WERROR=ON
}

# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in $build-sanitize.
run_sanitized_tests() {
  local dir="$build-sanitize"
  cmake -S "$root" -B "$dir" -DGLYPHRA_WERROR=ON -DGLYPHRA_SANITIZE=ON -DGLYPHRA_BENCH=OFF
  cmake --build "$dir" -j"$jobs"
  # Under Xvfb, SDL's accelerated renderer (and the GL texture it otherwise
  # puts behind the software renderer's window surface) loads Mesa's GL
  # driver, which unloads itself when the display closes and takes the only
  # pointers to the blocks it keeps with it: LeakSanitizer would report them
  # with no library left to name. The sanitized run keeps Mesa out with SDL's
  # plain software renderer; the normal run above uses the one the window
  # host picks for the machine (without a GPU, the same).
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_tests() {
  install_packages
  configure
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
  run_sanitized_tests
  # Every fuzz target for 30 seconds, built with clang in $build-fuzz.
  GLYPHRA_FUZZ_BUILD="$build-fuzz" GLYPHRA_JOBS="$jobs" "$root/bench/fuzz.sh" all 30
}

run_program() {
  local program=${1:-}
  [ -n "$program" ] || usage
  shift
  local known=0 name
  for name in "${programs[@]}"; do [ "$name" = "$program" ] && known=1; done
  if [ "$known" -eq 0 ]; then
    say "no program \"$program\"; the programs are: ${programs[*]}"
    exit 2
  fi
  install_packages
  configure
  cmake --build "$build" -j"$jobs" --target "$program"
  local binary
  binary=$(find "$build" -path "$build/CMakeFiles" -prune -o -type f -name "$program" -perm -u+x -print -quit)
  if [ -z "$binary" ]; then
    say "built $program, but found no binary of that name under $build"
    exit 1
  fi
  if [ "$program" = editor ]; then
    # The editor works on a copy of the kit's fonts, so they stay as shipped.
    if [ ! -d "$root/my-fonts" ]; then
      cp -R "$root/FONTS" "$root/my-fonts"
      say "my-fonts/ made as a copy of FONTS/"
    fi
    cd "$root/my-fonts"
  else
    # The other programs look for the kit's fonts in ..\FONTS\ and FONTS\;
    # demos/ lies beside FONTS/ and holds the viewer's sample text.
    cd "$root/demos"
  fi
  exec "$binary" "$@"
}

case "${1:-}" in
  test)
    [ "$#" -eq 1 ] || usage
    run_tests
    ;;
  run)
    shift
    run_program "$@"
    ;;
  *)
    usage
    ;;
esac
