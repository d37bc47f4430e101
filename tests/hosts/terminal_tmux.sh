#!/usr/bin/env bash
# The terminal host on a real terminal (a tmux pane): keys typed there (ä,
# function and cursor keys, Ctrl+letter, Backspace) arrive as key strings,
# the text screen shows on the terminal and stays there after the end, and
# the terminal is back in its normal mode after a normal end and after
# Ctrl+C. Arguments: the key echo program, then optionally demo-textmode.
# Exit 77 (skipped) when tmux is not installed.
set -u
echo_program=${1:?usage: terminal_tmux.sh KEY_ECHO_PROGRAM [DEMO_TEXTMODE]}
demo=${2:-}
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.sock"
tm() { tmux -S "$socket" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- pane:"; tm capture-pane -p -t t 2>/dev/null
  exit 1
}
# Waits for a line matching $1 in the pane (up to 5 minutes: a loaded
# machine may be slow, and only a hang takes that long).
expect_line() {
  for _ in $(seq 3000); do
    tm capture-pane -p -t t | grep -qx -- "$1" && return 0
    sleep 0.1
  done
  fail "no line \"$1\""
}

tm -f /dev/null new-session -d -s t -x 100 -y 30 "env -i PATH=$PATH TERM=xterm-256color LANG=C.UTF-8 HOME=$work PS1='$ ' bash --norc --noprofile"
expect_line '\$ \?'
tm send-keys -t t "stty -a | grep -o -- '-\?icanon\|-\?echo ' | tr '\n' ' '; echo" Enter
expect_line '-\?icanon .*'
before=$(tm capture-pane -p -t t | grep -E '^-?icanon' | head -n1)
[ -n "$before" ] || fail "could not read the terminal's settings"

tm send-keys -t t "clear; $echo_program; echo EXIT=\$?" Enter
expect_line "Tasten, Esc beendet:"
tm send-keys -t t "ä"
tm send-keys -t t F1 F12 Up Home Delete PageDown BSpace C-a Enter
tm send-keys -t t Escape
expect_line "Ende"
expect_line "EXIT=0"
pane=$(tm capture-pane -p -t t)
expected="Tasten, Esc beendet:
Taste 132
Taste 0 59
Taste 0 134
Taste 0 72
Taste 0 71
Taste 0 83
Taste 0 81
Taste 8
Taste 1
Taste 13
Ende
EXIT=0"
[ "$(echo "$pane" | grep -v '^$' | head -n 13)" = "$expected" ] || fail "the keys did not arrive as expected"
tm send-keys -t t "clear; stty -a | grep -o -- '-\?icanon\|-\?echo ' | tr '\n' ' '; echo" Enter
expect_line "$before"
echo "keys: ok, terminal restored after the end"

if [ -n "$demo" ]; then
  # Ctrl+C while the program waits for a key: one line, exit 130, terminal back.
  mkdir -p "$work/run"
  tm send-keys -t t "clear; cd $work/run; GLYPHRA_HOST=terminal $demo; echo EXIT=\$?" Enter
  expect_line "Drücken Sie eine Taste, um die Schrift zu aktivieren!"
  tm send-keys -t t C-c
  expect_line "EXIT=130"
  tm capture-pane -p -t t | grep -q "abgebrochen (Strg+C)" || fail "no line about Ctrl+C"
  tm send-keys -t t "clear; stty -a | grep -o -- '-\?icanon\|-\?echo ' | tr '\n' ' '; echo" Enter
  expect_line "$before"
  echo "Ctrl+C: ok, terminal restored"
fi
echo "PASS"
