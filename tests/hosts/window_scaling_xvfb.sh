#!/usr/bin/env bash
# The window host's scaling under Xvfb, at the default window size on a
# 1600 x 1200 screen (1280 x 960): a grid of single pixels in mode 13h
# (320 x 200) and in mode 12h (640 x 480), read back from screenshots. With
# GLYPHRA_SCALE=integer every pixel covers the same whole block of window
# pixels; with sharp (and unset) every pixel's edges lie within one window
# pixel of an even division of the 4:3 area, each blended into one window
# pixel at most. After a band of the 320 x 200 picture was changed and
# changed back (copied into the window again alone), the window shows what
# it showed. Arguments: the pixel-grid program. Exit 77 (skipped) only when
# Xvfb is not installed.
set -u
grid=${1:?usage: window_scaling_xvfb.sh PIXEL_GRID_BINARY}
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL: $*"
  echo "--- stderr:"; cat "$work/err.txt" 2>/dev/null
  exit 1
}
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
for tool in xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done
[ -x "$grid" ] || { echo "FAIL: $grid is not built"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

source "$here/../support/xvfb.sh"
xvfb_session
start_xvfb "$work" 1600x1200x24 || fail "Xvfb did not start"

# Measures the screenshot until it shows the grid of COLUMNS x ROWS; prints the sizes.
measure() {
  local mode=$1 cols=$2 rows=$3 result=""
  for _ in $(seq "$xvfb_tries"); do
    sleep 0.1
    import -window "$wid" "$work/shot.png" 2>/dev/null || continue
    convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" || continue
    result=$(python3 "$here/pixel_sizes.py" "$work/shot.rgb" "$WIDTH" "$HEIGHT" "$cols" "$rows" "$mode") &&
      { echo "$result"; return 0; }
  done
  echo "$result"
  return 1
}

for setting in integer sharp ""; do
  mode=${setting:-sharp}
  GLYPHRA_SCALE=$setting GLYPHRA_HOST=window "$grid" >/dev/null 2>"$work/err.txt" &
  app=$!
  wid=$(find_window '^Glyphra: pixel-grid$') || fail "no window titled \"Glyphra: pixel-grid\""
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
  [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] || fail "default window ${WIDTH}x${HEIGHT}, not 1280x960"
  xdotool windowfocus --sync "$wid"

  sizes=$(measure "$mode" 320 200) || fail "GLYPHRA_SCALE=$setting, 320 x 200: $sizes"
  echo "GLYPHRA_SCALE=$setting, 320 x 200: $sizes window pixels a pixel"
  cp "$work/shot.rgb" "$work/before.rgb"
  xdotool key space
  sleep 0.5  # rows 60..140 change and change back: only they are copied again
  sizes=$(measure "$mode" 320 200) || fail "GLYPHRA_SCALE=$setting, 320 x 200 after a band was redrawn: $sizes"
  python3 -c 'import sys; a, b = (open(f, "rb").read() for f in sys.argv[1:]); sys.exit(len(a) != len(b) or max(abs(x - y) for x, y in zip(a, b)) > 2)' \
    "$work/before.rgb" "$work/shot.rgb" || fail "GLYPHRA_SCALE=$setting: the window differs after a band was redrawn"
  echo "GLYPHRA_SCALE=$setting, 320 x 200 after a band was redrawn: the same picture"
  xdotool key space
  sizes=$(measure "$mode" 640 480) || fail "GLYPHRA_SCALE=$setting, 640 x 480: $sizes"
  echo "GLYPHRA_SCALE=$setting, 640 x 480: $sizes window pixels a pixel"
  xdotool key space
  for _ in $(seq "$xvfb_tries"); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  wait "$app" || fail "exit status $? with GLYPHRA_SCALE=$setting"
  app=""
  [ -s "$work/err.txt" ] && fail "standard error with GLYPHRA_SCALE=$setting"
done
echo PASS
