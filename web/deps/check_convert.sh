#!/usr/bin/env bash
# The converter compiled for WebAssembly against the libraries of
# web/build_libraries.sh (build-web/libraries/prefix),
# run under node, and held against the native converter: every kit font
# written as each type both write must come out byte for byte the same.
#
#   web/deps/check_convert.sh PREFIX NATIVE_BUILD [WORK_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=$(realpath -- "${1:?usage: check_convert.sh PREFIX NATIVE_BUILD [WORK_DIR]}")
native=$(realpath -- "${2:?usage: check_convert.sh PREFIX NATIVE_BUILD [WORK_DIR]}")/convert/glyphra-convert
work=$(realpath -m -- "${3:-$(mktemp -d)}")
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
mkdir -p "$work/obj"
flags=(-std=c++20 -O2 -fexceptions -DGLYPHRA_VERSION='"wasm"' -I"$root" -I"$prefix/include"
       -I"$prefix/include/freetype2" -I"$prefix/include/libpng16")
for source in "$root"/convert/*.cpp "$root"/base/*.cpp "$root"/base/files/*.cpp; do
  em++ "${flags[@]}" -c "$source" -o "$work/obj/$(basename "$(dirname "$source")")_$(basename "$source").o" &
  while [ "$(jobs -r | wc -l)" -ge "${GLYPHRA_JOBS:-4}" ]; do wait -n; done
done
wait
lib=$prefix/lib
# SINGLE_FILE: this emscripten's loader would fetch() a separate .wasm under node.
em++ -O2 -fexceptions "$work"/obj/*.o "$lib/libfreetype.a" "$lib/libpng16.a" "$lib/libwoff2enc.a" \
  "$lib/libwoff2common.a" "$lib/libbrotlienc.a" "$lib/libbrotlidec.a" "$lib/libbrotlicommon.a" "$lib/libz.a" \
  -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sSINGLE_FILE=1 -o "$work/glyphra-convert.js"

failed=0
for font in "$root"/FONTS/*.FNT "$root"/FONTS/*.GL1 "$root"/FONTS/*.GL2; do
  stem=$(basename "${font%.*}")
  for type in psf bdf otb ttf woff2 png; do
    mkdir -p "$work/wasm" "$work/native"
    (cd "$work/wasm" && node "$work/glyphra-convert.js" "$font" "$stem.$type" >/dev/null 2>&1) || true
    (cd "$work/native" && "$native" "$font" "$stem.$type" >/dev/null 2>&1) || true
    if [ -f "$work/native/$stem.$type" ] && cmp -s "$work/wasm/$stem.$type" "$work/native/$stem.$type"; then
      echo "same   $stem.$type"
    else
      echo "DIFFER $stem.$type"
      failed=1
    fi
  done
done
exit "$failed"
