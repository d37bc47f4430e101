#!/usr/bin/env bash
# Glyphra's one entry point: sets up what a fresh Debian machine lacks,
# builds the kit, and runs its tests or one of its programs.
#
#   ./kit.sh run PROGRAM [ARGS]   build PROGRAM and run it (editor: in my-fonts/,
#                                 the others in demos/, beside FONTS/)
#   ./kit.sh check                build everything and run the test suite once
#   ./kit.sh test                 the same, then again with the sanitizers,
#                                 then the fuzzers, then the browser build in
#                                 headless Chromium (what CI runs)
#   ./kit.sh web                  build the programs for the browser into
#                                 build-web/ and serve the page on 127.0.0.1
#
# GLYPHRA_BUILD (default build/ of the kit; a relative one is taken from the
# current folder) and GLYPHRA_JOBS (default: all cores) choose the build
# directory and the parallel jobs; GLYPHRA_WEB_BUILD (default build-web/ of
# the kit) the browser build's, GLYPHRA_WEB_PORT (default 8022) its port.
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
browser_packages=(
  chromium
)

programs=(editor textfont demo-widths demo-menu demo-chooser demo-browse demo-viewer demo-shapes demo-textmode)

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
    exit 1
  fi
}

# Installs those of the given Debian packages that are missing; nothing when
# all are there.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "no dpkg-query: not a Debian system, make sure these are installed: $*"
    return
  fi
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ "${#missing[@]}" -eq 0 ] && return
  say "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update </dev/null
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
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
  install_packages "${run_packages[@]}" "${check_packages[@]}"
  run_suite
}

run_tests() {
  install_packages "${run_packages[@]}" "${check_packages[@]}" "${test_packages[@]}" \
    "${web_packages[@]}" "${browser_packages[@]}"
  enable_debian_sources
  run_suite
  run_sanitized_suite
  # Every fuzz target for 30 seconds, built with clang in $build-fuzz.
  GLYPHRA_FUZZ_BUILD="$build-fuzz" GLYPHRA_JOBS="$jobs" "$root/fuzz/fuzz.sh" all 30
  # The browser build in headless Chromium, against the headless host of $build;
  # skipped (77) only where no Chromium could be installed.
  build_web
  local status=0
  python3 "$root/tests/web/web_test.py" "$web_build/web" "$build" || status=$?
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
# emscripten in $web_build. Its JavaScript tools need the acorn parser, which
# Debian keeps in /usr/share/nodejs, where a node of another origin on PATH
# does not look.
build_web() {
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  emcmake cmake -S "$root" -B "$web_build" -DCMAKE_BUILD_TYPE=Release -DGLYPHRA_WERROR=ON
  cmake --build "$web_build" -j"$jobs"
}

run_web() {
  install_packages "${web_packages[@]}"
  enable_debian_sources
  build_web
  local port=${GLYPHRA_WEB_PORT:-8022}
  say "the kit in your browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
  exec python3 "$root/web/serve.py" --bind 127.0.0.1 --port "$port" "$web_build/web"
}

# Where the build puts each program.
binary_of() {
  case "$1" in
    editor) echo "$build/editor/editor" ;;
    textfont) echo "$build/textmode/textfont" ;;
    demo-*) echo "$build/demos/${1#demo-}/$1" ;;
  esac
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
  local known=0 name
  for name in "${programs[@]}"; do [ "$name" = "$program" ] && known=1; done
  if [ "$known" -eq 0 ]; then
    say "no program \"$program\"; the programs are: ${programs[*]}"
    exit 2
  fi
  local args=("$@")
  if [ "$#" -gt 0 ] && { [ "$program" = textfont ] || [ "$program" = demo-viewer ]; }; then
    args=("$(file_argument "$program" "$*")")
  fi
  install_packages "${run_packages[@]}"
  # No -Werror here: a newer compiler's new warning must not keep a program
  # from starting. Tests and benchmarks stay out, so their frameworks need
  # not be installed.
  cmake -S "$root" -B "$build" -DGLYPHRA_WERROR=OFF -DGLYPHRA_TESTS=OFF -DGLYPHRA_BENCH=OFF
  cmake --build "$build" -j"$jobs" --target "$program"
  local binary
  binary=$(binary_of "$program")
  if [ ! -x "$binary" ]; then
    say "built $program, but found no $binary"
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
  exec "$binary" "${args[@]}"
}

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
