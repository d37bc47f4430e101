#!/usr/bin/env bash
# The editor killed with SIGKILL at random moments of 200 editing sessions
# (headless, each inverting the font, painting in the glyph editor and
# waiting, so that recovery copies are written all the time): every next
# start either offers a copy that opens and saves a whole font, or asks
# nothing; never a damaged font, never an editor that cannot start.
# Usage: editor_kill9.sh BUILD_DIR. Exits 77 (skipped) when the editor or
# python3 is missing.
set -u
build=$(cd "${1:?usage: editor_kill9.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
[ -x "$editor" ] || { echo "skipped: $editor is not built"; exit 77; }
command -v python3 >/dev/null || { echo "skipped: python3 is missing"; exit 77; }
exec python3 "$(dirname "$0")/editor_kill9.py" "$editor" 200
