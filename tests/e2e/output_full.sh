#!/usr/bin/env bash
# A program of the PC whose output cannot be written (standard output on a
# full disk) ends with exit status 1 and says so on standard error.
# Usage: output_full.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: output_full.sh BUILD_DIR}" && pwd) || exit 1
binary="$build/textmode/textfont"
font="$(cd "$(dirname "$0")/../../FONTS" && pwd)/KRAX16.FNT"
[ -x "$binary" ] || { echo "FAIL: $binary is not built"; exit 1; }
[ -w /dev/full ] || { echo "skipped: no /dev/full"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && GLYPHRA_HOST=headless "$binary" "$font" >/dev/null 2>"$work/err.txt")
[ $? -eq 0 ] || { echo "FAIL: the normal run failed: $(cat "$work/err.txt")"; exit 1; }
(cd "$work" && GLYPHRA_HOST=headless "$binary" "$font" >/dev/full 2>"$work/err.txt")
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status with a full disk"; exit 1; }
grep -q "^textfont: Die Ausgabe ließ sich nicht schreiben" "$work/err.txt" ||
  { echo "FAIL: $(cat "$work/err.txt")"; exit 1; }
echo "PASS"
