#!/usr/bin/env bash
# Glyphra's one entry point: sets up what a fresh Debian machine lacks,
# builds the kit, and runs its tests or one of its programs.
#
#   ./kit.sh run PROGRAM [ARGS]   build PROGRAM (in BUILD-run/) and run it
#                                 (editor: in my-fonts/, the others in demos/,
#                                 beside FONTS/)
#   ./kit.sh check                build everything and run the test suite once
#   ./kit.sh test                 the same, then again with the sanitizers,
#                                 then the fuzzers, then the browser build in
#                                 headless Chromium (what CI runs)
#   ./kit.sh web                  build the programs for the browser into
#                                 build-web/ and serve the page on 127.0.0.1
#
# GLYPHRA_BUILD (default build/ of the kit; a relative one is taken from the
# current folder) and GLYPHRA_JOBS (default: all cores) choose the build
# directory and the parallel jobs; ./kit.sh run builds beside it in
# BUILD-run/, without -Werror and without tests, so that neither rebuilds
# the other's objects. GLYPHRA_WEB_BUILD (default build-web/ of the kit)
# chooses the browser build's folder, GLYPHRA_WEB_PORT (default 8022) its
# port.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath -m -- "${GLYPHRA_BUILD:-$root/build}")
jobs=${GLYPHRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
web_build=$(realpath -m -- "${GLYPHRA_WEB_BUILD:-$root/build-web}")

# Debian packages, one group for each command; every command installs its
# own group and those above it.
# Building and running the programs.
run_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libfreetype-dev libwoff-dev
)
# The test suite (./kit.sh check): test frameworks, the X server and tools
# the window tests drive, the peer tools and fonts the converter is checked
# against, the install and package tools.
check_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 imagemagick tmux
  xvfb xauth xdotool x11-xkb-utils x11-utils
  console-setup-linux fonts-terminus xfonts-base xfonts-75dpi kbd xfonts-utils pcf2bdf
  fonts-dejavu-core fonts-liberation unifont unifont-bin fontforge pango1.0-tools bdf2psf
  opentype-sanitizer python3-fonttools python3-brotli fontconfig
  desktop-file-utils appstream librsvg2-bin file dpkg-dev lintian man-db groff-base
)
# The sanitized build and the fuzzers (./kit.sh test): clang and its runtime.
test_packages=(
  clang libclang-rt-dev
)
# The browser build (./kit.sh web), and the browser that ./kit.sh test runs it in.
# apt-get source fetches and unpacks the converter's libraries (dpkg-dev,
# bzip2, xz-utils), built with cmake, make and pkg-config.
web_packages=(
  emscripten python3 cmake make pkg-config dpkg-dev bzip2 xz-utils
)
# Only for the browser tests, which are skipped without it.
browser_packages=(
  chromium
)

# The programs, from the kit's table of them: name, the folder of the build
# that holds it, and where it runs (my-fonts or demos).
programs=()
declare -A program_folder program_runs_in
while read -r name folder _ _ _ runs_in; do
  case "$name" in '' | '#'*) continue ;; esac
  programs+=("$name")
  program_folder[$name]=$folder
  program_runs_in[$name]=$runs_in
done <"$root/cmake/programs.txt"

say() { echo "kit.sh: $*" >&2; }

usage() {
  cat >&2 <<USAGE
usage: ./kit.sh run PROGRAM [ARGS...]
       ./kit.sh check
       ./kit.sh test
       ./kit.sh web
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
    return 1
  fi
}

apt() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" </dev/null
}

# Installs those of one group of Debian packages that are missing; nothing
# when all are there. When apt-get refuses the group (a package it does not
# know, or cannot fetch), each package is tried on its own, so one cannot
# keep the others out. Fails naming the packages still missing.
apt_updated=0
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "no dpkg-query: not a Debian system, make sure these are installed: $*"
    return 0
  fi
  local missing=() failed=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  say "installing ${missing[*]}"
  if [ "$apt_updated" -eq 0 ]; then
    apt update || say "apt-get update failed; installing from the package lists there are"
    apt_updated=1
  fi
  apt install -y --no-install-recommends "${missing[@]}" && return 0
  if [ "${#missing[@]}" -eq 1 ]; then
    failed=("${missing[@]}")
  else
    for package in "${missing[@]}"; do
      apt install -y --no-install-recommends "$package" || failed+=("$package")
    done
  fi
  [ "${#failed[@]}" -eq 0 ] && return 0
  say "could not install: ${failed[*]}"
  return 1
}

# Installs the named groups (run check test web), each on its own; a group
# that stays incomplete ends kit.sh once all are tried.
install_groups() {
  local group packages status=0
  for group in "$@"; do
    packages="${group}_packages[@]"
    install_packages "${!packages}" || status=1
  done
  [ "$status" -eq 0 ] || { say "packages missing, see above"; exit 1; }
}

# The whole suite, warnings as errors, in $build.
run_suite() {
  cmake -S "$root" -B "$build" -DGLYPHRA_WERROR=ON -DGLYPHRA_TESTS=ON -DGLYPHRA_BENCH=ON
  cmake --build "$build" -j"$jobs"
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
}

# The whole suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer in $build-sanitize.
run_sanitized_suite() {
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

run_check() {
  install_groups run check
  run_suite
}

run_tests() {
  install_groups run check test web
  install_packages "${browser_packages[@]}" || say "no Chromium: the browser tests will be skipped"
  enable_debian_sources
  run_suite
  run_sanitized_suite
  run_fuzzers
  build_web -DGLYPHRA_WEB_TESTS=ON
  run_browser_tests
}

# Every fuzz target for 30 seconds, built with clang in $build-fuzz.
run_fuzzers() {
  GLYPHRA_FUZZ_BUILD="$build-fuzz" GLYPHRA_JOBS="$jobs" "$root/fuzz/fuzz.sh" all 30
}

# The browser build in headless Chromium, against the headless host of $build;
# skipped (77) only where no Chromium could be installed.
run_browser_tests() {
  local status=0
  python3 "$root/tests/web/web_test.py" "$web_build/web-test" "$build" || status=$?
  [ "$status" -eq 77 ] && say "browser tests skipped: no Chromium" && status=0
  return "$status"
}

# The browser build compiles zlib, libpng, FreeType, Brotli and WOFF2 from
# Debian's source packages (web/build_libraries.sh, run by its CMake), which
# apt-get source fetches from the deb-src entries of the release this machine
# runs. A machine that has none gets them once, for the release and its
# updates on deb.debian.org, beside its own entries.
enable_debian_sources() {
  command -v apt-get >/dev/null || return 0
  if apt-get source --print-uris zlib >/dev/null 2>&1; then return 0; fi
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [ -z "$codename" ]; then
    say "no VERSION_CODENAME in /etc/os-release: add deb-src entries for this release by hand"
    exit 1
  fi
  say "adding deb-src entries for $codename (/etc/apt/sources.list.d/glyphra-sources.sources)"
  as_root tee /etc/apt/sources.list.d/glyphra-sources.sources >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
}

# The nine programs for the browser: one module, built with Debian's
# emscripten in $web_build/web; with -DGLYPHRA_WEB_TESTS=ON also a module
# with the test probe and the frame benchmark besides, in $web_build/web-test.
# Its JavaScript tools need the acorn parser, which Debian keeps in
# /usr/share/nodejs, where a node of another origin on PATH does not look.
build_web() {
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DGLYPHRA_WERROR=ON "$@"
  cmake --build "$web_build" -j"$jobs"
}

run_web() {
  install_groups web
  enable_debian_sources
  build_web
  local port=${GLYPHRA_WEB_PORT:-8022}
  say "the kit in your browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
  exec python3 "$root/web/serve.py" --bind 127.0.0.1 --port "$port" "$web_build/web"
}


# The command line of textfont and demo-viewer is a file name. One that names
# a file from the folder the user is in (for textfont also without its .FNT)
# is handed over as that file's absolute path, which the PC resolves from its
# root; any other is passed unchanged, a DOS name inside the folder the
# program runs in.
file_argument() {
  local program=$1 name=$2
  if [ -f "$name" ]; then
    realpath -- "$name"
  elif [ "$program" = textfont ] && [[ "$name" != *.* ]] && [ -f "$name.FNT" ]; then
    realpath -- "$name.FNT"
  else
    printf '%s\n' "$name"
  fi
}

run_program() {
  local program=${1:-}
  [ -n "$program" ] || usage
  shift
  if [ -z "${program_folder[$program]:-}" ]; then
    say "no program \"$program\"; the programs are: ${programs[*]}"
    exit 2
  fi
  local args=("$@")
  if [ "$#" -gt 0 ] && { [ "$program" = textfont ] || [ "$program" = demo-viewer ]; }; then
    args=("$(file_argument "$program" "$*")")
  fi
  install_groups run
  # No -Werror here: a newer compiler's new warning must not keep a program
  # from starting. Tests and benchmarks stay out, so their frameworks need
  # not be installed. Its own folder, so that ./kit.sh check, with other
  # flags, keeps its objects.
  local run_build="$build-run"
  cmake -S "$root" -B "$run_build" -DGLYPHRA_WERROR=OFF -DGLYPHRA_TESTS=OFF -DGLYPHRA_BENCH=OFF
  cmake --build "$run_build" -j"$jobs" --target "$program"
  local binary="$run_build/${program_folder[$program]}/$program"
  if [ ! -x "$binary" ]; then
    say "built $program, but found no $binary"
    exit 1
  fi
  if [ "${program_runs_in[$program]}" = my-fonts ]; then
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
  exec "$binary" "${args[@]}"
}

# Sourced (by its tests), it only defines the above.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

case "${1:-}" in
  test | check)
    [ "$#" -eq 1 ] || usage
    if [ "$1" = test ]; then run_tests; else run_check; fi
    ;;
  run)
    shift
    run_program "$@"
    ;;
  web)
    [ "$#" -eq 1 ] || usage
    run_web
    ;;
  *)
    usage
    ;;
esac
