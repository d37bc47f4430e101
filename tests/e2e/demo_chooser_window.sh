#!/usr/bin/env bash
# demo-chooser in the window host under Xvfb: a real double click (xdotool) on
# the second name picks it, and the program prints "Gewählte Datei: BETA.TXT".
# A second run: the wheel (buttons 5 and 4) moves the selection down twice and
# up once, and Enter picks BETA.TXT again.
# Argument: the build directory. Exit 77 (skipped) when Xvfb, xdotool or a
# working window host is not there.
set -u
build=$(cd "${1:?usage: demo_chooser_window.sh BUILD_DIR}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
bin=$build/demos/chooser/demo-chooser

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$work/out.txt" 2>/dev/null
  echo "--- stderr:"; cat "$work/err.txt" 2>/dev/null
  exit 1
}
[ -x "$bin" ] || skip "$bin not built"
command -v Xvfb >/dev/null || skip "no Xvfb"
command -v xdotool >/dev/null || skip "no xdotool"

source "$src/tests/support/xvfb.sh"
xvfb_session

# The program's directory: three files, the standard font in FONTS\ (a
# directory, so it is not listed). Output goes outside it.
mkdir -p "$work/run/FONTS"
for name in gamma.txt alpha.txt beta.txt; do echo x >"$work/run/$name"; done
[ -f "$src/FONTS/standard.gl1" ] && cp "$src/FONTS/standard.gl1" "$work/run/FONTS/"

start_xvfb "$work" 1024x768x24 || skip "Xvfb did not start"

# Starts demo-chooser; sets app and wid.
start_chooser() {
  (cd "$work/run" && GLYPHRA_HOST=window exec "$bin" >"$work/out.txt" 2>"$work/err.txt") &
  app=$!
  wid=""
  for _ in $(seq "$xvfb_tries"); do
    if ! kill -0 "$app" 2>/dev/null; then
      # A host that cannot start names the alternatives in one line.
      grep -q GLYPHRA_HOST "$work/err.txt" && skip "window host unavailable: $(cat "$work/err.txt")"
      fail "demo-chooser ended before its window appeared"
    fi
    wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1)
    [ -n "$wid" ] || wid=$(xdotool search --onlyvisible --name demo-chooser 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
}

# Waits for demo-chooser to end with 0 and to name BETA.TXT.
expect_beta() {
  for _ in $(seq "$xvfb_tries"); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then fail "demo-chooser still running after $1"; fi
  wait "$app"
  status=$?
  app=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
  grep -qa "Gewählte Datei: BETA.TXT" "$work/out.txt" || fail "no \"Gewählte Datei: BETA.TXT\" on stdout after $1"
  echo "$1: $(grep -a 'Gewählte Datei' "$work/out.txt")"
}

start_chooser
wait_drawn "$wid" || fail "the chooser never drew its window"

eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
# The 320x200 picture fills a centred 4:3 area; pixel (105, 83) is on row 1.
read -r wx wy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v px=105 -v py=83 'BEGIN {
  if (w * 3 >= h * 4) { ch = h; cw = h * 4 / 3 } else { cw = w; ch = w * 3 / 4 }
  ox = (w - cw) / 2; oy = (h - ch) / 2
  printf "%d %d\n", ox + (px + 0.5) * cw / 320, oy + (py + 0.5) * ch / 200 }')

xdotool mousemove --window "$wid" "$wx" "$wy"
sleep 0.3
for _ in 1 2; do
  xdotool mousedown 1; sleep 0.05; xdotool mouseup 1; sleep 0.1
done

expect_beta "the double click"

start_chooser
wait_drawn "$wid" || fail "the chooser never drew its window"
xdotool mousemove --window "$wid" "$wx" "$wy"
for button in 5 5 4; do xdotool click "$button"; sleep 0.2; done
xdotool key Return
expect_beta "the wheel"
echo PASS
