#!/usr/bin/env bash
# ./kit.sh run as a user types it, from a folder of their own: the run
# build beside a relative GLYPHRA_BUILD (BUILD-run) is made in that folder and
# built without -Werror; the file names given to textfont (without its .FNT)
# and demo-viewer are files of that folder, while a name that is none stays a
# DOS name of the program's folder. The programs run headless from a script.
# Argument: the build directory (unused: kit.sh builds its own).
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$work/out.txt" 2>/dev/null
  echo "--- stderr:"; tail -n 20 "$work/err.txt" 2>/dev/null
  exit 1
}
user=$work/user
mkdir -p "$user/my fonts"
cp "$src/FONTS/SYMBOL.FNT" "$user/my fonts/MINE16.FNT"
printf 'first line\r\nsecond line\r\n' >"$user/mytext.txt"

kit() {  # kit SCRIPT_TEXT PROGRAM ARGS...: ./kit.sh run from $user, exit code in $status
  printf '%s\n' "$1" >"$work/script.txt"
  shift
  (cd "$user" && GLYPHRA_BUILD=rel/build GLYPHRA_JOBS=4 GLYPHRA_HOST=headless \
     GLYPHRA_SCRIPT="$work/script.txt" "$src/kit.sh" run "$@" >"$work/out.txt" 2>"$work/err.txt")
  status=$?
}

kit "charset $work/charset.bin" textfont "my fonts/MINE16"
[ "$status" -eq 0 ] || fail "textfont ended with $status"
[ -x "$user/rel/build-run/textmode/textfont" ] || fail "the run build was not made beside the relative GLYPHRA_BUILD in the user's folder"
grep -qx 'GLYPHRA_WERROR:BOOL=OFF' "$user/rel/build-run/CMakeCache.txt" || fail "./kit.sh run builds with -Werror"
cmp -s "$work/charset.bin" "$user/my fonts/MINE16.FNT" || fail "textfont did not load my fonts/MINE16.FNT of the user's folder"

kit "key Esc" demo-viewer mytext.txt
[ "$status" -eq 0 ] || fail "demo-viewer mytext.txt ended with $status"
! grep -q 'not found' "$work/out.txt" || fail "demo-viewer did not find mytext.txt of the user's folder"

# Not a file of the user's folder: a DOS name in demos/, where the sample is.
kit "key Esc" demo-viewer Beispi08.Bas
[ "$status" -eq 0 ] && ! grep -q 'not found' "$work/out.txt" || fail "demo-viewer Beispi08.Bas: $status"
kit "key Esc" demo-viewer nothere.txt
grep -q 'File nothere.txt not found!' "$work/out.txt" || fail "demo-viewer nothere.txt does not say so"

echo "kit.sh run: relative build folder, file names from the user's folder"
