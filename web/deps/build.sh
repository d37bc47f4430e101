#!/usr/bin/env bash
# The converter's libraries for the browser build, made from Debian's own
# source packages with emscripten (whose ports would download sources while
# building): zlib, libpng, FreeType, Brotli and the WOFF2 library, as static
# libraries with their headers in PREFIX.
#
#   web/deps/build.sh WORK_DIR PREFIX
#
# Needs a deb-src entry for deb.debian.org in APT's sources, dpkg-dev and
# emscripten. Each package is fetched with apt-get source, unpacked with its
# Debian patches, and built with emcmake cmake.
set -euo pipefail
work=$(realpath -m -- "${1:?usage: build.sh WORK_DIR PREFIX}")
prefix=$(realpath -m -- "${2:?usage: build.sh WORK_DIR PREFIX}")
jobs=${GLYPHRA_JOBS:-4}
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# pkg-config sees only what is built here, never the machine's own libraries.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
mkdir -p "$work" "$prefix"
cd "$work"

# The unpacked source of a Debian source package (fetched once).
unpacked() {
  local package=$1 dir
  dir=$(find . -maxdepth 1 -type d -name "$package-*" | head -1)
  if [ -z "$dir" ]; then
    apt-get source --download-only "$package" >/dev/null 2>&1
    dpkg-source -x --skip-debianization "$(ls "$package"_*.dsc | head -1)" >/dev/null 2>&1 ||
      dpkg-source -x "$(ls "$package"_*.dsc | head -1)" >/dev/null
    dir=$(find . -maxdepth 1 -type d -name "$package-*" | head -1)
  fi
  realpath "$dir"
}

build() {  # source package, then CMake options; $targets: only these, installed by hand
  local package=$1 source
  shift
  source=$(unpacked "$package")
  echo "build.sh: $package from $source" >&2
  emcmake cmake -S "$source" -B "$work/build-$package" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$package.configure.log" 2>&1
  if [ -n "${targets:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$work/build-$package" -j"$jobs" --target $targets >"$work/$package.build.log" 2>&1
    return
  fi
  cmake --build "$work/build-$package" -j"$jobs" >"$work/$package.build.log" 2>&1
  cmake --install "$work/build-$package" >"$work/$package.install.log" 2>&1
}

# zlib's CMake file names a Windows resource that Debian's source leaves out:
# its own configure script instead.
zlib=$(unpacked zlib)
echo "build.sh: zlib from $zlib" >&2
(cd "$zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
   emmake make install) >"$work/zlib.build.log" 2>&1
build libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"
build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON \
  -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$prefix"
build brotli -DBROTLI_DISABLE_TESTS=ON
# Brotli's CMake file installs nothing under emscripten: its static
# libraries, headers and pkg-config files by hand, under the names the
# pkg-config files give.
for part in common dec enc; do
  cp "$work/build-brotli/libbrotli$part-static.a" "$prefix/lib/libbrotli$part.a"
  cp "$work/build-brotli/libbrotli$part.pc" "$prefix/lib/pkgconfig/"
done
cp -R "$(unpacked brotli)/c/include/brotli" "$prefix/include/"
# The WOFF2 library alone: its command-line tools are no part of it.
targets="woff2common woff2dec woff2enc" build woff2 -DNOISY_LOGGING=OFF
for part in common dec enc; do cp "$work/build-woff2/libwoff2$part.a" "$prefix/lib/"; done
cp -R "$(unpacked woff2)/include/woff2" "$prefix/include/"
echo "build.sh: the libraries are in $prefix/lib" >&2
