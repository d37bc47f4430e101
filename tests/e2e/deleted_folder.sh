#!/usr/bin/env bash
# Every program started in a folder that was deleted ends at once with one
# German line on standard error and exit status 1 (no abort, no core).
# Usage: deleted_folder.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: deleted_folder.sh BUILD_DIR}" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

programs="editor/editor textmode/textfont demos/widths/demo-widths demos/menu/demo-menu
  demos/chooser/demo-chooser demos/browse/demo-browse demos/viewer/demo-viewer
  demos/shapes/demo-shapes demos/textmode/demo-textmode"
for program in $programs; do
  binary="$build/$program"
  [ -x "$binary" ] || fail "$binary is not built"
  mkdir "$work/gone"
  (cd "$work/gone" && rmdir "$work/gone" &&
    GLYPHRA_HOST=headless timeout 300 "$binary" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
  status=$?
  name=$(basename "$program")
  [ "$status" -eq 1 ] || fail "$name: exit status $status ($(cat "$work/err.txt"))"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "$name: not one line: $(cat "$work/err.txt")"
  grep -q "^$name: Das aktuelle Verzeichnis gibt es nicht mehr" "$work/err.txt" ||
    fail "$name: $(cat "$work/err.txt")"
done

# The converter, with a source given by its full path, says the same of its target.
converter="$build/convert/glyphra-convert"
[ -x "$converter" ] || fail "$converter is not built"
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" &&
  timeout 300 "$converter" "$root/FONTS/KRAX16.FNT" out.psf >"$work/out.txt" 2>"$work/err.txt" </dev/null)
status=$?
[ "$status" -eq 1 ] || fail "glyphra-convert: exit status $status ($(cat "$work/err.txt"))"
grep -q "^glyphra-convert: Das aktuelle Verzeichnis gibt es nicht mehr (gelöscht?), so lässt sich das Ziel »out.psf« nicht darin anlegen" "$work/err.txt" ||
  fail "glyphra-convert: $(cat "$work/err.txt")"
echo "PASS"
