#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT sent to an editor with unsaved changes end it
# with 128 + the signal's number, and the next start offers the edits,
# complete: first in the headless host, in the middle of a drag in the glyph
# editor (no recovery copy is written while a button is held, so only the
# signal can have written it), then in the window host under Xvfb, driven
# with xdotool. There a click on the main menu's text screen followed by the
# key of an editing screen paints nothing and opens no glyph editor.
# Usage: editor_signals.sh BUILD_DIR. Exits 77 (skipped) when the editor is
# not built; the window part is skipped without Xvfb or xdotool.
set -u

build=$(cd "${1:?usage: editor_signals.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
[ -x "$editor" ] || { echo "skipped: $editor is not built"; exit 77; }

source "$(dirname "$0")/../support/xvfb.sh"
xvfb_session

fail() { echo "FAIL: $*"; exit 1; }

# A blank GL1 font, 8 rows of 8 columns, spacing 1.
blank_font() { { printf '\x08\x08\x01'; head -c 2048 /dev/zero; } >"$1"; }
# The same with glyph A's top row set in columns 0 to 3 (bit 7 the leftmost).
drawn_font() {
  blank_font "$1"
  printf '\xf0' | dd of="$1" bs=1 seek=$(( 3 + 65 * 8 )) conv=notrunc status=none
}
copies() { find "$1" -maxdepth 1 -name '.glyphra-recovery-*' | wc -l; }

# The next start in $1: the question, "j", F2; the font must be the drawn one.
check_next_start() {
  local dir=$1 what=$2
  [ "$(copies "$dir")" -eq 1 ] || fail "$what: no recovery copy"
  printf 'wait 0.05\ntext ask.txt\nkey j\nwait 0.05\nkey F2\nwait 0.05\nkey 0\n' >"$dir/next.txt"
  (cd "$dir" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=next.txt "$editor" >/dev/null 2>"$dir/next.err") ||
    fail "$what: the next start failed: $(cat "$dir/next.err")"
  grep -q "Ungesicherte Änderungen an A.GL1 gefunden. Wiederherstellen? (j/N)" "$dir/ask.txt" ||
    fail "$what: the next start did not ask"
  drawn_font "$dir/expected.gl1"
  cmp -s "$dir/expected.gl1" "$dir/A.GL1" || { od -An -tx1 "$dir/A.GL1" | head; fail "$what: A.GL1 is not as drawn"; }
  [ "$(copies "$dir")" -eq 0 ] || fail "$what: the copy is still there after the save"
}

# Waits up to 10 s for $app to end; sets status.
wait_app() {
  for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "$1: the editor did not end"
  wait "$app"
  status=$?
  app=""
}

# Square (c, r) of the glyph editor's grid, in the headless host's pixels.
square() { echo "$(( 106 + 9 * $1 + 3 )) $(( 11 + 9 * $2 + 3 ))"; }

for sig in TERM HUP INT; do
  dir="$work/headless-$sig"
  mkdir -p "$dir"
  blank_font "$dir/A.GL1"
  {
    printf 'key 3\nkey Enter\nline\nkey A\nwait 0.05\n'
    printf 'move %s\npress\n' "$(square 0 0)"
    for c in 1 2 3; do printf 'move %s\n' "$(square "$c" 0)"; done
    printf 'pixels dragging.bin\nwait 80000\n'
  } >"$dir/script.txt"
  (cd "$dir" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=script.txt exec "$editor" >/dev/null 2>"$dir/err.txt") &
  app=$!
  for _ in $(seq 100); do [ -s "$dir/dragging.bin" ] && break; sleep 0.1; done
  [ -s "$dir/dragging.bin" ] || fail "headless SIG$sig: the drag was not reached"
  [ "$(copies "$dir")" -eq 0 ] || fail "headless SIG$sig: a copy was written during the drag"
  kill -s "$sig" "$app"
  wait_app "headless SIG$sig"
  expected=$(( 128 + $(kill -l "$sig") ))
  [ "$status" -eq "$expected" ] || fail "headless SIG$sig: exit code $status, not $expected"
  check_next_start "$dir" "headless SIG$sig"
done
echo "headless: SIGTERM, SIGHUP and SIGINT keep the edits"

for tool in Xvfb xdotool import md5sum; do
  command -v "$tool" >/dev/null || { echo "window part skipped: $tool is not installed"; exit 0; }
done
start_xvfb "$work" 1024x768x24 || fail "Xvfb did not start"

# Starts the editor's window in $1; sets app, window and the picture's area.
start_window() {
  (cd "$1" && GLYPHRA_HOST=window exec "$editor" >"$1/editor.log" 2>&1) &
  app=$!
  window=$(find_window '^Glyphra-Editor$' "$app") || { cat "$1/editor.log"; fail "no editor window"; }
  eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH, HEIGHT
  if (( WIDTH * 3 > HEIGHT * 4 )); then
    area_h=$HEIGHT; area_w=$(( HEIGHT * 4 / 3 )); area_x=$(( (WIDTH - area_w) / 2 )); area_y=0
  else
    area_w=$WIDTH; area_h=$(( WIDTH * 3 / 4 )); area_x=0; area_y=$(( (HEIGHT - area_h) / 2 ))
  fi
}
pause() { sleep "${1:-0.15}"; }
# Pointer to pixel X, Y of the 320x200 screen.
point() {
  xdotool mousemove --window "$window" $(( area_x + (2 * $1 + 1) * area_w / 640 )) $(( area_y + (2 * $2 + 1) * area_h / 400 ))
  pause
}
click() { point "$1" "$2"; xdotool click 1; pause; }
keys() { for k in "$@"; do xdotool key "$k"; pause 0.1; done; }
settle() { settled_after "$@" || fail "window: the screen did not change after: $*"; }

for sig in TERM HUP INT; do
  dir="$work/window-$sig"
  mkdir -p "$dir"
  blank_font "$dir/A.GL1"
  start_window "$dir"
  point 160 100
  pause 0.5
  # A click on the menu's text screen, where the cell of B will be: it
  # must not reach the editing screen that the keys open.
  click $(( 3 + 9 * (66 % 35) + 2 )) $(( 3 + 21 * (66 / 35) + 2 ))
  settle keys 3 Return Return
  settle keys A
  for c in 0 1 2 3; do point $(( 106 + 9 * c + 3 )) 14; settle xdotool click 1; done
  kill -s "$sig" "$app"
  wait_app "window SIG$sig"
  expected=$(( 128 + $(kill -l "$sig") ))
  [ "$status" -eq "$expected" ] || { cat "$dir/editor.log"; fail "window SIG$sig: exit code $status, not $expected"; }
  check_next_start "$dir" "window SIG$sig"
done
echo "window: SIGTERM, SIGHUP and SIGINT keep the edits; a click on the menu reaches no editing screen"
