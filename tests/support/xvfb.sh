# Sourced by the tests that drive a program's window under Xvfb.
#
# Every wait polls for its condition, a tenth of a second at a time, up to
# xvfb_tries times: five minutes, which only a hang needs, as a machine
# loaded with other work may take many times the usual second.
xvfb_tries=3000
#
# start_xvfb WORK_DIR SCREEN starts Xvfb with one screen of SCREEN (such as
# 1024x768x24) on a display it picks itself and names on a descriptor, sets
# xvfb_pid and exports DISPLAY. When no display is named and served within
# $xvfb_tries tenths of a second each it prints Xvfb's log and returns 1. The server never resets: by
# default an X server resets when its last client leaves, and a client that
# connects during the reset (a test's next step after a program ended) is
# refused.
start_xvfb() {
  local work=$1 screen=$2 display
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq "$xvfb_tries"); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=$(tr -dc 0-9 <"$work/display")
  if [ -z "$display" ]; then
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$display"
  # Several servers starting at once can name a display a moment before it
  # takes clients: wait until one is served.
  local _
  for _ in $(seq "$xvfb_tries"); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$work/xvfb.log"
  return 1
}

# find_window PATTERN [PID] prints the id of the first shown window whose name
# matches PATTERN, waiting up to $xvfb_tries tenths of a second. Returns 1 when none appears, 2 as soon
# as the process PID (when given) has ended.
find_window() {
  local pattern=$1 pid=${2:-} id _
  for _ in $(seq "$xvfb_tries"); do
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then return 2; fi
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_drawn WINDOW waits until the window shows a picture of at least
# COLOURS colours (default 2): the program has drawn into it. Returns 1 when
# it never does.
wait_drawn() {
  local window=$1 colours=${2:-2} _
  for _ in $(seq "$xvfb_tries"); do
    if import -window "$window" "$work/drawn.png" 2>/dev/null &&
      [ "$(identify -format '%k' "$work/drawn.png" 2>/dev/null || echo 0)" -ge "$colours" ]; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# settled_after CMD... runs CMD (a key or a click that changes the screen),
# then waits until the picture of $window has changed and stands still, as a
# person watches the screen before the next step: an input given before the
# next screen is drawn belongs to the screen before it. Returns 1 when the
# picture never changes.
window_shot() { import -window "$window" ppm:- 2>/dev/null | md5sum; }
settled_after() {
  local before now _
  before=$(window_shot)
  "$@"
  for _ in $(seq "$xvfb_tries"); do
    now=$(window_shot)
    if [ "$now" != "$before" ]; then
      sleep 0.2
      if [ "$(window_shot)" = "$now" ]; then
        sleep 0.2
        [ "$(window_shot)" = "$now" ] && return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}

# xvfb_session makes the work folder $work and an EXIT trap that ends the
# program under test ($app, when set) and the server ($xvfb_pid, when set)
# and removes the folder.
xvfb_session() {
  work=$(mktemp -d)
  app=""
  xvfb_pid=""
  trap xvfb_session_end EXIT
}
xvfb_session_end() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
