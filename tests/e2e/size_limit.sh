#!/usr/bin/env bash
# The programs under a file size limit (ulimit -f) that a save goes past,
# with SIGXFSZ as the shell leaves it: the write fails as on a full disk and
# the program goes on. The editor says so, keeps its font for another try and
# ends normally; glyphra-convert and a snapshot end with their line. The old
# file keeps every byte and no temporary file is left.
# Usage: size_limit.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: size_limit.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
convert="$build/convert/glyphra-convert"
shapes="$build/demos/shapes/demo-shapes"
for binary in "$editor" "$convert" "$shapes"; do
  [ -x "$binary" ] || { echo "FAIL: $binary is not built"; exit 1; }
done
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A.GL1 of 16 rows: 4099 bytes, past a limit of 4 KiB.
python3 -c "open('$work/A.GL1', 'wb').write(bytes([16, 8, 1]) + bytes((i * 37 + 11) & 0xF8 for i in range(4096)))"
cp "$work/A.GL1" "$work/A.orig"
only_files() {
  [ "$(cd "$work" && ls -A | sort | tr '\n' ' ')" = "$1" ] || fail "files left: $(ls -A "$work")"
}

# The editor: edit A.GL1, invert it, F2 (refused), a key, Esc and j drop the
# changes, the menu, 0.
cat >"$work/edit.txt" <<'SCRIPT'
key 3
key Enter
key Enter
key F4
key F2
wait 0.01
key Space
key Esc
wait 0.01
key j
wait 0.01
text menu.txt
key 0
SCRIPT
(cd "$work" && ulimit -f 4 && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=edit.txt "$editor" >/dev/null 2>err.txt)
status=$?
[ "$status" -eq 0 ] || fail "editor: exit status $status ($(cat "$work/err.txt"))"
cmp -s "$work/A.GL1" "$work/A.orig" || fail "editor: A.GL1 changed"
grep -q "Glyphra-Editor v1.3" "$work/menu.txt" || fail "editor: the menu did not come back"
rm "$work/menu.txt" "$work/edit.txt" "$work/err.txt"
only_files "A.GL1 A.orig "

# glyphra-convert onto A.GL1 from itself inverted is the same size: over the limit.
(cd "$work" && ulimit -f 4 && "$convert" --from=gl1 A.orig A.GL1 2>err.txt)
status=$?
[ "$status" -eq 1 ] || fail "glyphra-convert: exit status $status"
grep -q "^glyphra-convert: Das Ziel »A.GL1« lässt sich nicht schreiben: die Datei würde zu groß.$" "$work/err.txt" ||
  fail "glyphra-convert: $(cat "$work/err.txt")"
cp "$work/A.orig" "$work/A.GL1"
(cd "$work" && ulimit -f 4 && "$convert" --from=gl1 A.orig B.bdf 2>err.txt)
status=$?
[ "$status" -eq 1 ] || fail "glyphra-convert to a new file: exit status $status"
rm "$work/err.txt"
only_files "A.GL1 A.orig "

# A snapshot: 64000 bytes of pixels, past the limit; the run ends with 2.
printf 'pixels A.GL1\nkey Esc\n' >"$work/snap.txt"
(cd "$work" && ulimit -f 4 && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=snap.txt "$shapes" >/dev/null 2>err.txt)
status=$?
[ "$status" -eq 2 ] || fail "snapshot: exit status $status"
grep -q "»A.GL1« lässt sich nicht schreiben: die Datei würde zu groß" "$work/err.txt" || fail "snapshot: $(cat "$work/err.txt")"
cmp -s "$work/A.GL1" "$work/A.orig" || fail "snapshot: A.GL1 changed"
rm "$work/snap.txt" "$work/err.txt"
only_files "A.GL1 A.orig "
echo "PASS"
