#!/usr/bin/env bash
# Makes the editor's icons in the hicolor sizes, packaging/icons/NxN.png, from
# packaging/glyphra-editor.svg with rsvg-convert (Debian package
# librsvg2-bin); the PNGs are kept in the repository, so building needs no
# SVG renderer. Run it again after a change of the SVG.
# Usage: tools/make_icons.sh [OUT_DIR] (default packaging/icons/ of the kit).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/packaging/icons}
command -v rsvg-convert >/dev/null || { echo "make_icons.sh: rsvg-convert is missing (Debian package librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/${size}x${size}.png" "$root/packaging/glyphra-editor.svg"
done
