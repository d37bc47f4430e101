#!/usr/bin/env bash
# CPU taken by the editor in the window host while it waits with nothing
# happening and while the pointer moves at about 100 motion events a second
# (xdotool), from /proc/PID/stat: on its first screen and on its editing
# screen; and, under the same motion, by plain SDL waiting on events in a
# window of the same size (sdl_wait_events), the anchor, by turns. Runs its
# own Xvfb (2600 x 1200: the windows side by side, each of the default size
# of 1280 x 960). MOTION_ROUNDS turns (3) of SECONDS (10) each.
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
start_xvfb "$work" 2600x1200x24 || { echo "motion_cpu: Xvfb did not start" >&2; exit 1; }
cd "$work" || exit 1

# The CPU time of all of $app's threads in nanoseconds (schedstat: finer
# than the clock ticks of /proc/PID/stat, which make 0.1 % of 10 s one tick).
cpu_ns() { cat /proc/"$app"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
now() { date +%s.%N; }

# Percent of one core that $app takes over COMMAND.
cpu_during() {
  local t0 c0 t1 c1
  t0=$(now); c0=$(cpu_ns)
  "$@"
  t1=$(now); c1=$(cpu_ns)
  awk -v c="$((c1 - c0))" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * c / 1e9 / (b - a) }'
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

# Both programs run side by side for the whole measurement; the pointer
# moves over one and then the other, by turns, so that each figure and its
# anchor meet the same load.
"$anchor" 1280 960 2>"$work/anchor_err.txt" &
anchor_pid=$!
anchor_wid=$(find_window '^sdl_wait_events$') || { echo "motion_cpu: no anchor window" >&2; exit 1; }
xdotool windowmove "$anchor_wid" 1300 0
GLYPHRA_HOST=window "$editor" >/dev/null 2>"$work/err.txt" &
editor_pid=$!
editor_wid=$(find_window '^Glyphra-Editor$') || { echo "motion_cpu: no editor window" >&2; cat "$work/err.txt" >&2; exit 1; }
xdotool windowmove "$editor_wid" 0 0
eval "$(xdotool getwindowgeometry --shell "$editor_wid")"  # WIDTH, HEIGHT
sleep 1

# measure_turns NAME: $rounds turns of the pointer over the anchor, then over
# the editor; appends "anchor editor" percentages a line to $work/NAME.
measure_turns() {
  local i a e
  for i in $(seq "$rounds"); do
    app=$anchor_pid wid=$anchor_wid
    a=$(cpu_during move)
    app=$editor_pid wid=$editor_wid
    e=$(cpu_during move)
    echo "$a $e $(cat "$work/rate")" >>"$work/$1"
  done
}
rounds=${MOTION_ROUNDS:-3}
measure_turns first
# A new font (name, height 8, ...) opens the editing screen.
xdotool mousemove --window "$editor_wid" $((WIDTH / 2)) $((HEIGHT / 2))
xdotool key --window "$editor_wid" 2; sleep 0.2
for answer in demo 8 3 1; do xdotool type --delay 40 "$answer"; xdotool key Return; sleep 0.3; done
sleep 1
app=$editor_pid
idle=$(cpu_during sleep "$seconds")
measure_turns editing
kill "$anchor_pid" 2>/dev/null
wait "$anchor_pid" 2>/dev/null
app=$editor_pid
stop

# Medians of the turns, and the median of each turn's ratio.
summary() {
  sort -n -k1 "$work/$1" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }' >"$work/$1.a"
  sort -n -k2 "$work/$1" | awk '{ e[NR] = $2 } END { print e[int((NR + 1) / 2)] }' >"$work/$1.e"
  awk '{ printf "%.3f\n", $2 / ($1 > 0.01 ? $1 : 0.01) }' "$work/$1" | sort -n |
    awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }' >"$work/$1.r"
  awk '{ print $3 }' "$work/$1" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }' >"$work/$1.rate"
}
summary first
summary editing

echo "in a ${WIDTH}x${HEIGHT} window, ${GLYPHRA_SCALE:-sharp} scaling, pointer at about 100 motion events a second,"
echo "$rounds turns of $seconds s over each window (medians):"
echo "SDL waiting on events, pointer moving:    $(cat "$work/editing.a") % of one core"
echo "editor, first screen, pointer moving:     $(cat "$work/first.e") % of one core ($(cat "$work/first.rate") motion events a second), $(cat "$work/first.r") x the anchor"
echo "editor, editing screen, waiting:          $idle % of one core"
echo "editor, editing screen, pointer moving:   $(cat "$work/editing.e") % of one core ($(cat "$work/editing.rate") motion events a second), $(cat "$work/editing.r") x the anchor"
