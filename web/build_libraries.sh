#!/usr/bin/env bash
# The libraries the converter needs in the browser (zlib, libpng, Brotli,
# WOFF2, FreeType), built for emscripten from Debian's source packages: the
# same code, with Debian's patches, as the native converter links. Their
# sources are fetched with apt-get source (deb-src entries needed; ./kit.sh
# adds them) into DIR/src, built in DIR/build and installed as static
# libraries into DIR/prefix. Emscripten's own ports would download their
# sources from elsewhere at build time, which build machines cannot.
#
#   web/build_libraries.sh DIR      (nothing to do when DIR/prefix is complete)
set -euo pipefail

dir=$(realpath -m -- "${1:?usage: build_libraries.sh DIR}")
jobs=${GLYPHRA_JOBS:-$(nproc 2>/dev/null || echo 2)}
prefix=$dir/prefix
stamp=$prefix/complete
packages=(zlib libpng1.6 brotli woff2 freetype)

say() { echo "build_libraries.sh: $*" >&2; }

[ -f "$stamp" ] && exit 0
for tool in apt-get dpkg-source emcmake emconfigure emmake; do
  if ! command -v "$tool" >/dev/null; then
    say "$tool is missing (./kit.sh web installs what is needed)"
    exit 1
  fi
done

rm -rf "$dir/build" "$prefix"
mkdir -p "$dir/src" "$dir/build" "$prefix"

# One package's unpacked source tree, fetched once.
source_of() {
  local package=$1 tree
  tree=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | sort | tail -n 1)
  if [ -z "$tree" ]; then
    say "fetching the source package $package"
    if ! (cd "$dir/src" && apt-get source -qq --only-source "$package" >&2 </dev/null); then
      say "apt-get source $package failed: the machine needs deb-src entries (./kit.sh web adds them)"
      exit 1
    fi
    tree=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | sort | tail -n 1)
  fi
  echo "$tree"
}

# A CMake project of the package, static, into the prefix.
cmake_build() {
  local package=$1
  shift
  local tree
  tree=$(source_of "$package")
  emcmake cmake -S "$tree" -B "$dir/build/$package" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$dir/build/$package" -j"$jobs" >&2
  cmake --install "$dir/build/$package" >&2
}

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# Emscripten's JavaScript tools need the acorn parser of /usr/share/nodejs.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# zlib: its configure script (its CMake build makes a shared and a static
# libz.a in one place).
zlib=$(source_of zlib)
rm -rf "$dir/build/zlib"
cp -R "$zlib" "$dir/build/zlib"
(cd "$dir/build/zlib" && emconfigure ./configure --static --prefix="$prefix" >&2 &&
  emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)

cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" -DSKIP_INSTALL_PROGRAMS=ON
# Brotli's CMake build installs nothing for emscripten: its static
# libraries, headers and pkg-config files go into the prefix by hand.
cmake_build brotli -DBROTLI_DISABLE_TESTS=ON
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
cp -R "$(source_of brotli)/c/include/brotli" "$prefix/include/"
for part in common dec enc; do
  cp "$dir/build/brotli/libbrotli$part-static.a" "$prefix/lib/libbrotli$part.a"
  cp "$dir/build/brotli/libbrotli$part.pc" "$prefix/lib/pkgconfig/"
done
# WOFF2's tools link Brotli through pkg-config's shared-library flags, which
# leave out what the static encoder needs from Brotli's common part.
cmake_build woff2 -DCANONICAL_PREFIXES=ON -DNOISY_LOGGING=OFF \
  -DCMAKE_EXE_LINKER_FLAGS="-L$prefix/lib -lbrotlicommon"
cmake_build freetype -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DZLIB_ROOT="$prefix"

for package in "${packages[@]}"; do basename "$(source_of "$package")"; done >"$stamp"
say "built $(tr '\n' ' ' <"$stamp")into $prefix"
