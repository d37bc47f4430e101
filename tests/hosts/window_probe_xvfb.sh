#!/usr/bin/env bash
# The window host under Xvfb with the probe program: its window appears with
# the title "Glyphra: glyphra-probe" and shows the mode 13h picture (a screenshot taken with
# ImageMagick's import), letterboxed after a resize; a typed "ä" arrives as
# CP437 132, a click through the letterbox as the driver's virtual
# coordinates of where it happened, even when the program reads the mouse
# only after the pointer moved on; the program ends normally and its last
# text screen reaches standard output. A second run: closing the window ends
# the program with 0. A third: a window destroyed by another client ends the
# program with 0 and nothing on standard error; so does a wake-up event that
# reaches the server after the window is gone.
# Arguments: the probe binary, the close-request tool, the late wake-up tool,
# where to keep the screenshot (optional). Exit 77 (skipped) only when Xvfb is not installed.
set -u
usage="usage: window_probe_xvfb.sh PROBE_BINARY CLOSE_REQUEST_TOOL LATE_WAKEUP_TOOL [SCREENSHOT]"
probe=${1:?$usage}
close_request=${2:?$usage}
late_wakeup=${3:?$usage}
shot_copy=${4:-}

fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$work/out.txt" 2>/dev/null
  echo "--- stderr:"; cat "$work/err.txt" 2>/dev/null
  exit 1
}
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (Debian package xdotool)"; exit 1; }
command -v import >/dev/null && command -v identify >/dev/null ||
  { echo "FAIL: import/identify are missing (Debian package imagemagick)"; exit 1; }
[ -x "$probe" ] || { echo "FAIL: $probe is not built"; exit 1; }
[ -x "$close_request" ] || { echo "FAIL: $close_request is not built"; exit 1; }
[ -x "$late_wakeup" ] || { echo "FAIL: $late_wakeup is not built"; exit 1; }

# In a sanitizer build: SDL's D-Bus and the GL driver (unloaded at exit, so
# no suppression can name it) keep small allocations until the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

source "$(dirname "$0")/../support/xvfb.sh"
xvfb_session

start_xvfb "$work" 1600x1000x24 || fail "Xvfb did not start"

# Starts the probe in the window host; sets app and wid.
start_probe() {
  GLYPHRA_HOST=window "$probe" >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  wid=""
  for _ in $(seq "$xvfb_tries"); do
    kill -0 "$app" 2>/dev/null || fail "the probe ended before its window appeared"
    wid=$(xdotool search --onlyvisible --name '^Glyphra: glyphra-probe$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && return
    sleep 0.1
  done
  fail "no window titled \"Glyphra: glyphra-probe\""
}

# Waits for the probe to end; sets status.
wait_probe() {
  for _ in $(seq "$xvfb_tries"); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the probe still runs after $1"
  wait "$app"
  status=$?
  app=""
}

start_probe

# Wider than 4:3: bars of 100 pixels left and right of a 960 x 720 picture.
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 1160 720
eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
[ "$WIDTH" -eq 1160 ] && [ "$HEIGHT" -eq 720 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1160x720"

# The probe fills rows 0..7 with colours 32..39 (row 0: DAC 32, pure blue) and
# row 100 with white. Wait until the resized picture has been presented.
shot="$work/shot.png"
expected="1160 720 srgb(0,0,0) srgb(0,0,255) srgb(255,255,255)"
seen=""
colours=0
for _ in $(seq "$xvfb_tries"); do
  sleep 0.1
  import -window "$wid" "$shot" 2>/dev/null || continue
  seen=$(identify -format '%w %h %[pixel:p{50,360}] %[pixel:p{580,1}] %[pixel:p{300,362}]' "$shot")
  colours=$(identify -format '%k' "$shot")
  [ "$seen" = "$expected" ] && [ "$colours" -ge 3 ] && break
done
[ -n "$shot_copy" ] && cp "$shot" "$shot_copy"
[ "$seen" = "$expected" ] || fail "screenshot shows \"$seen\" (size, bar, row 0, row 100), not \"$expected\""
[ "$colours" -ge 3 ] || fail "screenshot has only $colours colours"

# A German layout puts ä on a key of its own: xdotool would otherwise map
# a spare key code to it for a moment, and a client that reads the key
# after the mapping is undone sees no key at all.
setxkbmap de || fail "setxkbmap de failed"
# The click comes first and the pointer moves on before the probe, still
# waiting for the key, looks at the mouse: the driver must report the click
# where it happened. Three quarters across and a quarter down the picture:
# virtual 480, 50.
xdotool mousemove --window "$wid" $((100 + 720)) 180
xdotool click 1
xdotool mousemove --window "$wid" 150 600
xdotool windowfocus --sync "$wid"
xdotool key adiaeresis

wait_probe "the key and the click"
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx 'Probe: Taste 132, Klick 480,50, Befehlszeile \[\]' "$work/out.txt" ||
  fail "standard output does not show the key 132 and the click at 480,50"
echo "key and click: $(cat "$work/out.txt")"

# Closing the window (as a window manager's close button asks) ends the
# program, in mode 13h, so nothing goes to standard output.
start_probe
sleep 0.3
"$close_request" "$wid" || fail "could not send the close request"
wait_probe "the close request"
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"
[ -s "$work/out.txt" ] && fail "output after closing a graphics screen"

# Destroyed by another client, the window ends the program as closing it does.
start_probe
sleep 0.3
xdotool windowclose "$wid" || fail "xdotool windowclose failed"
wait_probe "its window was destroyed"
[ "$status" -eq 0 ] || fail "exit status $status after the window was destroyed"
[ -s "$work/err.txt" ] && fail "standard error after the window was destroyed"

"$late_wakeup" >"$work/out.txt" 2>"$work/err.txt" || fail "a late wake-up event ended the program with $?"
[ -s "$work/err.txt" ] && fail "standard error after a late wake-up event"
echo "PASS"
