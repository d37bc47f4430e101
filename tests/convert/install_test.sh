#!/usr/bin/env bash
# The kit installed as a user gets it: cmake --install into a temporary
# prefix, the editor started there through its launcher (headless, a script
# that opens the font list, saves the screen and presses Esc and 0) with a
# fresh HOME, so the first start must lay out ~/glyphra with the kit's fonts
# and later starts must leave it as the user left it; the desktop entry
# checked by desktop-file-validate; the Debian package built by CPack, with
# its documents, checked by lintian. (tests/e2e/launchers.sh starts every
# launcher.) Usage: install_test.sh BUILD_DIR.
# The tools are part of the set-up: a missing one is a failure.
set -u

build=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd) || exit 1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb desktop-file-validate lintian; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages cmake, dpkg, desktop-file-utils, lintian)"
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

programs="editor textfont demo-widths demo-menu demo-chooser demo-browse demo-viewer demo-shapes demo-textmode"
[ -x "$prefix/bin/glyphra-convert" ] || fail "bin/glyphra-convert is not installed"
for program in $programs; do
  [ -x "$prefix/libexec/glyphra/$program" ] || fail "libexec/glyphra/$program is not installed"
  [ -x "$prefix/bin/glyphra-$program" ] || fail "the launcher bin/glyphra-$program is not installed"
done
for font in "$source_dir"/FONTS/*; do
  cmp -s "$font" "$prefix/share/glyphra/FONTS/${font##*/}" || fail "share/glyphra/FONTS/${font##*/} differs or is missing"
done
desktop=$prefix/share/applications/glyphra-editor.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=glyphra-editor' "$desktop" || fail "the desktop entry does not start the launcher glyphra-editor"
grep -qx 'Icon=glyphra-editor' "$desktop" && [ -s "$prefix/share/icons/hicolor/scalable/apps/glyphra-editor.svg" ] ||
  fail "the desktop entry has no installed icon"
for command in convert $programs; do
  page=$prefix/share/man/man1/glyphra-$command.1.gz
  [ -s "$page" ] && zcat "$page" | grep -q "^glyphra-$command \\\\- " || fail "no man page for glyphra-$command"
done

# The editor's font list, as the headless host saved it.
cat >"$work/list.script" <<SCRIPT
key 3
text $work/list.txt
key Esc
key 0
SCRIPT
printf 'key 0\n' >"$work/quit.script"
editor() {  # editor LAUNCHER HOME SCRIPT: runs it, the exit code in $status
  rm -f "$work/list.txt"
  (cd / && HOME=$2 GLYPHRA_HOST=headless GLYPHRA_SCRIPT=$3 "$1" >"$work/editor.out" 2>"$work/editor.err")
  status=$?
}
lists_kit_fonts() {  # every font of the kit is in the saved list
  local font name
  for font in "$source_dir"/FONTS/*.[FfGg][NnLl][TtLl12]; do
    name=$(basename "$font" | tr '[:lower:]' '[:upper:]')
    grep -q " $name " "$work/list.txt" || { cat "$work/list.txt"; fail "$1: the editor does not list $name"; }
  done
}

home=$work/home
mkdir "$home"
editor "$prefix/bin/glyphra-editor" "$home" "$work/list.script"
[ "$status" -eq 0 ] || { cat "$work/editor.err"; fail "the installed editor ended with $status"; }
lists_kit_fonts "first start"
for font in "$source_dir"/FONTS/*; do
  cmp -s "$font" "$home/glyphra/FONTS/${font##*/}" || fail "~/glyphra/FONTS/${font##*/} is not a copy of the kit's"
done
cmp -s "$source_dir/demos/Beispi08.Bas" "$home/glyphra/demos/Beispi08.Bas" || fail "~/glyphra/demos/ lacks the sample text"
grep -q "Die Schriften des Baukastens liegen jetzt in $home/glyphra/FONTS" "$work/editor.err" || fail "the first start does not say where the fonts are"
[ -z "$(find "$home" -maxdepth 1 -name '.glyphra.*')" ] || fail "a temporary directory was left in HOME"

# Later starts leave the user's fonts as they are, also through a link to the launcher.
printf 'mine' >"$home/glyphra/FONTS/KRAX16.FNT"
rm "$home/glyphra/FONTS/SYMBOL.FNT"
ln -s "$prefix/bin/glyphra-editor" "$work/glyphra-editor"
editor "$work/glyphra-editor" "$home" "$work/quit.script"
[ "$status" -eq 0 ] || { cat "$work/editor.err"; fail "the second start ended with $status"; }
[ "$(cat "$home/glyphra/FONTS/KRAX16.FNT")" = mine ] || fail "the second start overwrote a font of the user"
[ ! -e "$home/glyphra/FONTS/SYMBOL.FNT" ] || fail "the second start brought back a deleted font"
[ ! -s "$work/editor.err" ] || { cat "$work/editor.err"; fail "the second start said something"; }

# A user's folder that is not one, and no HOME: one clear line, exit 1.
mkdir "$work/home2"
printf 'x' >"$work/home2/glyphra"
editor "$prefix/bin/glyphra-editor" "$work/home2" "$work/quit.script"
[ "$status" -eq 1 ] && grep -q 'glyphra ist kein Verzeichnis' "$work/editor.err" || fail "a file in place of the user's folder: $status $(cat "$work/editor.err")"
(cd / && env -u HOME GLYPHRA_HOST=headless "$prefix/bin/glyphra-editor" >/dev/null 2>"$work/editor.err")
status=$?
[ "$status" -eq 1 ] && grep -q 'HOME ist nicht gesetzt' "$work/editor.err" || fail "no HOME: $status $(cat "$work/editor.err")"

# The Debian package, unpacked: the same editor finds its fonts under /usr.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(find "$work/package" -maxdepth 1 -name 'glyphra_*.deb' | head -n1)
[ -n "$deb" ] || { cat "$work/cpack.log"; fail "cpack made no glyphra_*.deb"; }
[ "$(dpkg-deb -f "$deb" Package)" = glyphra ] || fail "the package is not named glyphra"
dpkg-deb -f "$deb" Depends | grep -q libpng || fail "the package does not depend on libpng: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
for file in usr/bin/glyphra-convert usr/bin/glyphra-editor usr/libexec/glyphra/editor \
            usr/share/glyphra/FONTS/standard.gl1 usr/share/applications/glyphra-editor.desktop \
            usr/share/doc/glyphra/copyright usr/share/doc/glyphra/changelog.gz \
            usr/share/doc/glyphra/README.md usr/share/doc/glyphra/docs/editor.md; do
  [ -e "$work/root/$file" ] || fail "the package lacks /$file"
done
grep -q '^License: OFL-1.1$' "$work/root/usr/share/doc/glyphra/copyright" || fail "the copyright file lacks the OFL"
# Lintian's errors and warnings fail the test; its notes are shown.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
cat "$work/lintian.log"

echo "installed and packaged: the editor finds the kit's fonts, the package passes lintian"
