#!/usr/bin/env bash
# Running out of memory is a program's clear end, never an abort: demo-viewer
# on a text larger than its memory, and a script whose `type` line is, under
# a limit of the address space (ulimit -v) that a small run fits into.
# Usage: out_of_memory.sh BUILD_DIR. Exits 77 in a sanitizer build (the
# sanitizers reserve far more address space than any limit leaves).
set -u

build=$(cd "${1:?usage: out_of_memory.sh BUILD_DIR}" && pwd) || exit 1
grep -q "^GLYPHRA_SANITIZE:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null && { echo "skipped: sanitizer build"; exit 77; }
viewer="$build/demos/viewer/demo-viewer"
shapes="$build/demos/shapes/demo-shapes"
fonts="$(cd "$(dirname "$0")/../../FONTS" && pwd)"
for binary in "$viewer" "$shapes"; do [ -x "$binary" ] || { echo "FAIL: $binary is not built"; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
limit=48000  # KiB

cp "$fonts/NORM16.FNT" "$work/"
echo "key Esc" >"$work/esc.txt"
printf 'a\nb\n' >"$work/small.txt"
echo "type xy" >"$work/small-script.txt"
head -c 30000000 /dev/zero | tr '\0' '\n' >"$work/large.txt"
{ printf 'type '; head -c 30000000 /dev/zero | tr '\0' 'x'; echo; } >"$work/large-script.txt"

# run LIMIT SCRIPT PROGRAM [ARGUMENT]: exit status; standard output in out.txt, standard error in err.txt.
run() {
  (cd "$work" && ulimit -v "$1" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT="$2" "${@:3}" >out.txt 2>err.txt)
}

run $limit esc.txt "$viewer" small.txt || { echo "skipped: a small run does not fit into $limit KiB here"; exit 77; }
run $limit small-script.txt "$shapes" || { echo "skipped: a small run does not fit into $limit KiB here"; exit 77; }

run $limit esc.txt "$viewer" large.txt
status=$?
[ "$status" -eq 1 ] || fail "demo-viewer: exit status $status ($(cat "$work/err.txt"))"
grep -q "File large.txt is too large to show!" "$work/out.txt" || fail "demo-viewer said: $(cat "$work/out.txt" "$work/err.txt")"

run $limit large-script.txt "$shapes"
status=$?
[ "$status" -eq 1 ] || fail "script reader: exit status $status ($(cat "$work/err.txt"))"
[ "$(cat "$work/err.txt")" = "demo-shapes: Der Speicher reicht nicht; das Programm muss enden." ] ||
  fail "script reader said: $(cat "$work/err.txt")"
echo "PASS"
