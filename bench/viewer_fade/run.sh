#!/bin/sh
# Prints the frames the window host presents during demo-viewer's cross-fade.
# Usage: bench/viewer_fade/run.sh BUILD_DIR  (uses Xvfb when there is no display)
build=${1:-build}
bench="$build/bench/viewer_fade/viewer_fade"
if [ -n "$DISPLAY" ]; then
  exec "$bench"
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$bench"
