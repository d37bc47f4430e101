#!/usr/bin/env bash
# The editor program (headless) saving a font over an existing file while
# directories stand where the save wants to write its temporary file (named
# after the target and a number, .OLD.GL1.glyphra-N.tmp). With all 100 names
# it tries taken, the save is refused: its German line, the editing screen
# after a key (Esc leaves it unchanged for the menu), and the old file keeps
# every byte. With one name left, the save takes that one.
# Usage: robustness_temp_names.sh BUILD_DIR. Exits 77 when the editor is not built.
set -u

build=$(cd "${1:?usage: robustness_temp_names.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
[ -x "$editor" ] || { echo "skipped: $editor is not built"; exit 77; }
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/script.txt" <<'SCRIPT'
key 3
key Enter
line old.gl1
key j
key F2
wait 0.01
pixels failed.bin
key Space
key Esc
wait 0.01
text menu.txt
key 0
SCRIPT

# A.GL1, the font edited (8 rows, a pattern), and OLD.GL1, the target.
make_fonts() {
  python3 - "$1" <<'PY'
import sys
d = sys.argv[1]
open(d + "/A.GL1", "wb").write(bytes([8, 8, 1]) + bytes((i * 37 + 11) & 0xF8 for i in range(2048)))
open(d + "/OLD.GL1", "wb").write(bytes([8, 8, 1]) + bytes([0x55]) * 2048)
PY
}

# Runs the editor in $1 with the temporary names 0 to $2 - 1 taken.
run_blocked() {
  for k in $(seq 0 $(($2 - 1))); do mkdir "$1/.OLD.GL1.glyphra-$k.tmp"; done
  (cd "$1" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=script.txt "$editor" >out.txt 2>err.txt)
}

# Every temporary name taken: refused.
dir="$work/refused"
mkdir "$dir" && make_fonts "$dir" && cp "$work/script.txt" "$dir/" && cp "$dir/OLD.GL1" "$work/OLD.orig"
run_blocked "$dir" 100 || fail "editor exit status $? ($(cat "$dir/err.txt"))"
cmp -s "$dir/OLD.GL1" "$work/OLD.orig" || fail "OLD.GL1 changed although the save was refused"
# The line "Datei konnte nicht gespeichert werden!" in colour 12 on BIOS row 13 (pixel rows 96..103).
python3 - "$dir/failed.bin" <<'PY' || fail "no failure line on the screen"
import sys
p = open(sys.argv[1], "rb").read()
assert len(p) == 64000
assert sum(1 for y in range(96, 104) for x in range(8, 312) if p[320 * y + x] == 12) > 100
PY
grep -q "Glyphra-Editor v1.3" "$dir/menu.txt" || fail "the menu did not come back"
[ "$(find "$dir" -mindepth 1 -maxdepth 1 -name '.OLD.GL1.*.tmp' -type d -empty | wc -l)" -eq 100 ] ||
  fail "the directories in the way were changed"
[ "$(find "$dir" -mindepth 1 -maxdepth 1 -type f | wc -l)" -eq 7 ] || fail "files were left behind: $(ls -A "$dir")"

# One name left: the save takes it and OLD.GL1 holds A.GL1's glyphs.
dir="$work/stepped"
mkdir "$dir" && make_fonts "$dir" && cp "$work/script.txt" "$dir/"
run_blocked "$dir" 99 || fail "editor exit status $? ($(cat "$dir/err.txt"))"
cmp -s "$dir/OLD.GL1" "$dir/A.GL1" || fail "the save did not step over the names in its way"
echo "PASS"
