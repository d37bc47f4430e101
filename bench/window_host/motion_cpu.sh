#!/usr/bin/env bash
# CPU taken by the editor in the window host while it waits with nothing
# happening and while the pointer moves at about 100 motion events a second
# (xdotool), from /proc/PID/stat: on its first screen and on its editing
# screen; and, under the same motion, by plain SDL waiting on events in a
# window of the same size (sdl_wait_events), the anchor. Runs its own Xvfb
# (1600 x 1200, so the window has its default size of 1280 x 960).
# Usage: bench/window_host/motion_cpu.sh BUILD_DIR [SECONDS]
set -u
build=$(cd "${1:?usage: motion_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-10}
editor=$build/editor/editor
anchor=$build/bench/window_host/sdl_wait_events
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool; do command -v "$tool" >/dev/null || { echo "motion_cpu: no $tool" >&2; exit 1; }; done
for program in "$editor" "$anchor"; do
  [ -x "$program" ] || { echo "motion_cpu: $program is not built" >&2; exit 1; }
done

source "$here/../../tests/support/xvfb.sh"
xvfb_session
start_xvfb "$work" 1600x1200x24 || { echo "motion_cpu: Xvfb did not start" >&2; exit 1; }
cd "$work" || exit 1

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
now() { date +%s.%N; }

# Percent of one core that $app takes over COMMAND.
cpu_during() {
  local t0 c0 t1 c1
  t0=$(now); c0=$(ticks)
  "$@"
  t1=$(now); c1=$(ticks)
  awk -v c="$((c1 - c0))" -v hz="$hz" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }'
}

# The pointer in circles over the window, one move every 10 ms, in one xdotool.
moves=$((seconds * 100))
move() {
  awk -v n="$moves" -v w="$WIDTH" -v h="$HEIGHT" -v wid="$wid" 'BEGIN {
    for (i = 0; i < n; i++) {
      a = i * 0.05
      printf "mousemove --window %s %d %d sleep 0.01 ", wid, w / 2 + w / 3 * cos(a), h / 2 + h / 3 * sin(a)
    }
  }' >"$work/moves"
  local t0 t1
  t0=$(now)
  # shellcheck disable=SC2046
  xdotool $(cat "$work/moves")
  t1=$(now)
  awk -v n="$moves" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", n / (b - a) }' >"$work/rate"
}

stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}

"$anchor" "1280" "960" 2>"$work/err.txt" &
app=$!
wid=$(find_window '^sdl_wait_events$') || { echo "motion_cpu: no anchor window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"  # WIDTH, HEIGHT
sleep 0.5
anchor_moving=$(cpu_during move)
anchor_rate=$(cat "$work/rate")
stop

GLYPHRA_HOST=window "$editor" >/dev/null 2>"$work/err.txt" &
app=$!
wid=$(find_window '^Glyphra-Editor$') || { echo "motion_cpu: no editor window" >&2; cat "$work/err.txt" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove --window "$wid" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 1
first_moving=$(cpu_during move)
first_rate=$(cat "$work/rate")
# A new font (name, height 8, ...) opens the editing screen.
xdotool key 2; sleep 0.2
for answer in demo 8 3 1; do xdotool type --delay 40 "$answer"; xdotool key Return; sleep 0.3; done
sleep 1
idle=$(cpu_during sleep "$seconds")
moving=$(cpu_during move)
rate=$(cat "$work/rate")
stop

echo "in a ${WIDTH}x${HEIGHT} window, ${GLYPHRA_SCALE:-sharp} scaling, pointer at about 100 motion events a second:"
echo "SDL waiting on events, pointer moving:    $anchor_moving % of one core ($anchor_rate motion events a second)"
echo "editor, first screen, pointer moving:     $first_moving % of one core ($first_rate motion events a second)"
echo "editor, editing screen, waiting:          $idle % of one core"
echo "editor, editing screen, pointer moving:   $moving % of one core ($rate motion events a second)"
