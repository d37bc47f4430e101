#!/usr/bin/env bash
# CPU taken by the editor in the window host over its editing screen: while
# it waits with nothing happening, and while the pointer moves at about 100
# motion events a second (xdotool), from /proc/PID/stat. Runs its own Xvfb
# (1600 x 1200, so the window has its default size of 1280 x 960).
# Usage: bench/window_host/motion_cpu.sh BUILD_DIR [SECONDS]
set -u
build=$(cd "${1:?usage: motion_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-10}
editor=$build/editor/editor
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "motion_cpu: no $tool" >&2; exit 1; }; done
[ -x "$editor" ] || { echo "motion_cpu: $editor is not built" >&2; exit 1; }

source "$here/../../tests/support/xvfb.sh"
xvfb_session
start_xvfb "$work" 1600x1200x24 || { echo "motion_cpu: Xvfb did not start" >&2; exit 1; }

cd "$work" || exit 1
GLYPHRA_HOST=window "$editor" >/dev/null 2>"$work/err.txt" &
app=$!
wid=$(find_window '^Glyphra-Editor$') || { echo "motion_cpu: no editor window" >&2; cat "$work/err.txt" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.5
# A new font (name, height 8, ...) opens the editing screen.
for k in 2; do xdotool key "$k"; sleep 0.2; done
for answer in demo 8 3 1; do xdotool type --delay 40 "$answer"; xdotool key Return; sleep 0.3; done
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
now() { date +%s.%N; }

# Waiting, nothing happening.
t0=$(now); c0=$(ticks)
sleep "$seconds"
t1=$(now); c1=$(ticks)
idle=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }')

# The pointer in circles over the picture, one move every 10 ms, in one xdotool.
moves=$((seconds * 100))
awk -v n="$moves" -v w="$WIDTH" -v h="$HEIGHT" -v wid="$wid" 'BEGIN {
  for (i = 0; i < n; i++) {
    a = i * 0.05
    printf "mousemove --window %s %d %d sleep 0.01 ", wid, w / 2 + w / 3 * cos(a), h / 2 + h / 3 * sin(a)
  }
}' >"$work/moves"
t0=$(now); c0=$(ticks)
# shellcheck disable=SC2046
xdotool $(cat "$work/moves")
t1=$(now); c1=$(ticks)
moving=$(awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }')
rate=$(awk -v n="$moves" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", n / (b - a) }')

echo "editor in a ${WIDTH}x${HEIGHT} window, editing screen, ${GLYPHRA_SCALE:-sharp} scaling:"
echo "waiting:              $idle % of one core"
echo "pointer moving:       $moving % of one core ($rate motion events a second)"
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
app=""
