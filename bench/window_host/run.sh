#!/bin/sh
# Prints the window host's figures: the cost of presenting a frame, the CPU
# taken by a program that waits for input, and the editor's CPU while the
# pointer moves over its editing screen.
# Usage: bench/window_host/run.sh BUILD_DIR  (uses Xvfb when there is no display)
build=${1:-build}
dir="$build/bench/window_host"
run() {
  if [ -n "$DISPLAY" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
run "$dir/window_present_bench" || exit 1
run "$dir/window_idle_cpu"
"$(dirname "$0")/motion_cpu.sh" "$build"
