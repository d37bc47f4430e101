#!/usr/bin/env bash
# Closing the editor's window under Xvfb (a window manager's close request)
# while the editing screen holds changes: the editor asks instead of ending;
# "n" goes on editing, and the font is saved with F2. Asked again on a second
# font, "j" ends the editor at once, exit 0, and nothing is written.
# Usage: editor_window_close.sh BUILD_DIR. Exits 77 (skipped) when Xvfb,
# xdotool, the editor or the close-request tool is missing.
set -u

build=$(cd "${1:?usage: editor_window_close.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
close_request="$build/tests/hosts/window_close_request"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
for program in "$editor" "$close_request"; do
  [ -x "$program" ] || { echo "skipped: $program is not built"; exit 77; }
done

source "$(dirname "$0")/../support/xvfb.sh"
xvfb_session

fail() { echo "FAIL: $*"; exit 1; }

start_xvfb "$work" 1024x768x24 || { echo "skipped: Xvfb did not start"; exit 77; }

cd "$work" || exit 1
GLYPHRA_HOST=window "$editor" >"$work/editor.log" 2>&1 &
app=$!

window=$(find_window '^Glyphra-Editor$' "$app") || { cat "$work/editor.log"; fail "no editor window"; }

pause() { sleep "${1:-0.15}"; }
keys() { for k in "$@"; do xdotool key "$k"; pause 0.1; done; }
line() { xdotool type --delay 60 "$1"; keys Return; }
running() { kill -0 "$app" 2>/dev/null; }

eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
xdotool mousemove --window "$window" $(( WIDTH / 2 )) $(( HEIGHT / 2 ))  # keyboard focus follows the pointer
pause 0.5

# A new 8 x 8 font, inverted on the editing screen, then the close request.
new_inverted_font() {
  keys 1
  line "$1"
  line 8
  line ""
  line ""
  pause 0.5
  keys F4
  pause 0.3
  "$close_request" "$window" || fail "could not send the close request"
  pause 1
}

new_inverted_font keep.gl1
running || { cat "$work/editor.log"; fail "the editor ended although the screen held changes"; }
keys n F2
pause 0.5
new_inverted_font drop.gl1
running || fail "the editor ended without asking on the second font"
keys j

for _ in $(seq "$xvfb_tries"); do running || break; sleep 0.1; done
running && fail "the editor did not end on j"
wait "$app"; status=$?
app=""
[ "$status" -eq 0 ] || { cat "$work/editor.log"; fail "editor exit code $status"; }

# KEEP.GL1: header 8, 8, 0, every glyph row set in all 8 columns.
expected="$work/expected.gl1"
{ printf '\x08\x08\x00'; head -c 2048 /dev/zero | tr '\0' '\377'; } >"$expected"
cmp "$expected" "$work/KEEP.GL1" || fail "KEEP.GL1 is not the inverted font"
[ ! -e "$work/DROP.GL1" ] || fail "DROP.GL1 was written although j dropped it"
echo "editor window close: asked twice, kept with n, dropped with j"
