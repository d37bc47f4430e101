#!/usr/bin/env bash
# The editor in its window host under Xvfb, driven by real X input (xdotool):
# a new GL2 font drawn with clicks and drags and saved with the save button,
# then opened again, one glyph changed and saved as a copy; the bytes of both
# files are checked. Usage: editor_window.sh BUILD_DIR. Exits 77 (skipped)
# when Xvfb, xdotool or the editor program is missing.
set -u

build=$(cd "${1:?usage: editor_window.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
for tool in Xvfb xdotool import md5sum; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$editor" ] || { echo "skipped: $editor is not built"; exit 77; }

source "$(dirname "$0")/../support/xvfb.sh"
xvfb_session

fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$work" 1024x768x24 || { echo "skipped: Xvfb did not start"; exit 77; }

cd "$work" || exit 1
GLYPHRA_HOST=window "$editor" >"$work/editor.log" 2>&1 &
app=$!

window=$(find_window '^Glyphra-Editor$' "$app") || { cat "$work/editor.log"; fail "no editor window"; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT

# The picture fills the largest centred 4:3 area of the window.
if (( WIDTH * 3 > HEIGHT * 4 )); then
  area_h=$HEIGHT; area_w=$(( HEIGHT * 4 / 3 )); area_x=$(( (WIDTH - area_w) / 2 )); area_y=0
else
  area_w=$WIDTH; area_h=$(( WIDTH * 3 / 4 )); area_x=0; area_y=$(( (HEIGHT - area_h) / 2 ))
fi

pause() { sleep "${1:-0.15}"; }
# Pointer to pixel X, Y of the 320x200 screen (the centre of that pixel).
point() {
  xdotool mousemove --window "$window" $(( area_x + (2 * $1 + 1) * area_w / 640 )) $(( area_y + (2 * $2 + 1) * area_h / 400 ))
  pause
}
click() { point "$1" "$2"; xdotool click "${3:-1}"; pause; }
press() { xdotool mousedown 1; pause; }
release() { xdotool mouseup 1; pause; }
keys() { for k in "$@"; do xdotool key "$k"; pause 0.1; done; }
line() { xdotool type --delay 60 "$1"; keys Return; }
# Each step that changes the screen waits for its picture (settled_after).
settle() { settled_after "$@" || fail "the screen did not change after: $*"; }
cell() { point $(( 3 + 9 * ($1 % 35) + 2 )) $(( 3 + 21 * ($1 / 35) + 2 )); settle xdotool click "${2:-1}"; }
square() { point $(( 106 + 9 * $1 + 3 )) $(( 11 + 9 * $2 + 3 )); settle xdotool click "${3:-1}"; }
to_square() { point $(( 106 + 9 * $1 + 3 )) $(( 11 + 9 * $2 + 3 )); }

point 160 100  # keyboard focus follows the pointer
pause 0.5
keys 2
line demo
line 8
line 3
line 1
pause 0.5
# A: a dot in the top row, a drag of three squares in the second.
cell 65; square 0 0
to_square 0 1; press; to_square 1 1; to_square 2 1; release
settle keys Return
# B: a drag down the first column.
cell 66; to_square 0 0; press
for r in 1 2 3; do to_square 0 "$r"; done
release; settle keys Return
# !: a square set, cleared with the right button, and its neighbour set.
cell 33; square 7 7; square 7 7 3; square 6 7; settle keys Return
click 150 188  # the save button
pause 0.5
keys 3 Return
line copy
pause 0.5
settle keys A; square 0 0 3; square 3 0; keys Return F2
pause 0.5
keys 0

for _ in $(seq "$xvfb_tries"); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the editor did not end"
wait "$app"; status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/editor.log"; fail "editor exit code $status"; }

# Expected: header 8, 3, 1 and 256 glyphs of 8 rows, bit 0 the leftmost pixel.
put() { printf "\\x$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
expected="$work/expected.gl2"
{ printf '\x08\x03\x01'; head -c 2048 /dev/zero; } >"$expected"
put "$expected" 01 $(( 3 + 65 * 8 ))
put "$expected" 07 $(( 3 + 65 * 8 + 1 ))
for r in 0 1 2 3; do put "$expected" 01 $(( 3 + 66 * 8 + r )); done
put "$expected" 40 $(( 3 + 33 * 8 + 7 ))
cmp "$expected" "$work/demo.GL2" || { od -An -tx1 -v "$work/demo.GL2" | head -40; fail "demo.GL2 differs"; }
put "$expected" 08 $(( 3 + 65 * 8 ))
cmp "$expected" "$work/copy.GL2" || { od -An -tx1 -v "$work/copy.GL2" | head -40; fail "copy.GL2 differs"; }
echo "editor window flow: demo.GL2 and copy.GL2 as drawn"
