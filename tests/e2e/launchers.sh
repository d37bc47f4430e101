#!/usr/bin/env bash
# Every installed launcher finds what its program looks for. The kit is
# installed into a temporary prefix and each bin/glyphra-* is started headless
# from a script with a fresh HOME: textfont must load KRAX16.FNT,
# demo-textmode SYMBOL.FNT after its first key, the editor must list the kit's
# fonts, and every graphics demo must draw what it draws when started in a
# folder laid out by hand (FONTS/ beside demos/, the sample text in demos/).
# The same for an install whose libexec folder is an absolute path, and for
# the unpacked Debian package. Usage: launchers.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: launchers.sh BUILD_DIR}" && pwd) || exit 1
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
command -v cpack >/dev/null || fail "cpack is missing (Debian package cmake)"
command -v dpkg-deb >/dev/null || fail "dpkg-deb is missing (Debian package dpkg)"

demos="demo-widths demo-menu demo-chooser demo-browse demo-viewer demo-shapes"
binary_of() {  # the built program
  case "$1" in
    editor) echo "$build/editor/editor" ;;
    textfont) echo "$build/textmode/textfont" ;;
    demo-*) echo "$build/demos/${1#demo-}/$1" ;;
  esac
}
script_of() {  # what the program is given: a snapshot $2, then keys that end it
  case "$1" in
    editor) printf 'key 3\ntext %s\nkey Esc\nkey 0\n' "$2" ;;
    textfont) printf 'charset %s\n' "$2" ;;
    demo-textmode) printf 'key a\ncharset %s\nkey b\n' "$2" ;;
    demo-chooser | demo-viewer) printf 'pixels %s\nkey Esc\n' "$2" ;;
    *) printf 'pixels %s\nkey a\n' "$2" ;;
  esac
}
run() {  # run PROGRAM_OR_LAUNCHER NAME HOME DIR [ARGS...]: the snapshot in $work/NAME.out
  local command=$1 name=$2 home=$3 dir=$4
  shift 4
  local program=${command##*/}
  script_of "${program#glyphra-}" "$work/$name.out" >"$work/$name.script"
  rm -f "$work/$name.out"
  (cd "$dir" && HOME=$home GLYPHRA_HOST=headless GLYPHRA_SCRIPT=$work/$name.script \
     "$command" "$@" >"$work/$name.stdout" 2>"$work/$name.stderr") ||
    fail "$command ended with $?: $(cat "$work/$name.stderr" "$work/$name.stdout")"
}

# The reference: the built demos in a folder laid out by hand.
mkdir -p "$work/ref/FONTS" "$work/ref/demos"
cp "$src"/FONTS/* "$work/ref/FONTS/"
cp "$src"/demos/*.Bas "$work/ref/demos/"
for program in $demos; do
  run "$(binary_of "$program")" "ref-$program" "$work" "$work/ref/demos"
  [ -s "$work/ref-$program.out" ] || fail "$program shows no graphics screen in the reference folder"
done

check_launchers() {  # check_launchers BIN_DIR LABEL
  local bin=$1 label=$2 home=$work/home-$2 program font name
  mkdir "$home"
  run "$bin/glyphra-editor" "$label-editor" "$home" /
  for font in "$src"/FONTS/*.[FfGg][NnLl][TtLl12]; do
    name=$(basename "$font" | tr '[:lower:]' '[:upper:]')
    grep -q " $name " "$work/$label-editor.out" || fail "$label: the editor does not list $name"
  done
  run "$bin/glyphra-textfont" "$label-textfont" "$home" /
  cmp -s "$work/$label-textfont.out" "$src/FONTS/KRAX16.FNT" ||
    fail "$label: textfont did not load KRAX16.FNT: $(cat "$work/$label-textfont.stdout")"
  run "$bin/glyphra-demo-textmode" "$label-demo-textmode" "$home" /
  cmp -s "$work/$label-demo-textmode.out" "$src/FONTS/SYMBOL.FNT" ||
    fail "$label: demo-textmode did not load SYMBOL.FNT at its first key"
  for program in $demos; do
    run "$bin/glyphra-$program" "$label-$program" "$home" /
    cmp -s "$work/$label-$program.out" "$work/ref-$program.out" ||
      fail "$label: $program does not draw what it draws beside the kit's fonts: $(cat "$work/$label-$program.stdout")"
  done
}

jobs=${GLYPHRA_JOBS:-4}
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
check_launchers "$prefix/bin" prefix

# File names from the folder the user is in: textfont also without .FNT.
mkdir -p "$work/mine/sub dir"
cp "$src/FONTS/NORM16.FNT" "$work/mine/sub dir/N16.FNT"
run "$prefix/bin/glyphra-textfont" mine-textfont "$work/home-prefix" "$work/mine" "sub dir/N16"
cmp -s "$work/mine-textfont.out" "$src/FONTS/NORM16.FNT" || fail "textfont did not load sub dir/N16.FNT of the user's folder"

# libexec given as an absolute folder, outside the prefix.
abs=$work/abs-build
cmake -S "$src" -B "$abs" -DGLYPHRA_TESTS=OFF -DGLYPHRA_BENCH=OFF \
  -DCMAKE_INSTALL_LIBEXECDIR="$work/abs-libexec" >"$work/abs.log" 2>&1 &&
  cmake --build "$abs" -j"$jobs" >>"$work/abs.log" 2>&1 &&
  cmake --install "$abs" --prefix "$work/abs-prefix" >>"$work/abs.log" 2>&1 || { tail -n 30 "$work/abs.log"; fail "the build with an absolute libexec folder"; }
[ -x "$work/abs-libexec/glyphra/editor" ] || fail "the programs are not in the absolute libexec folder"
check_launchers "$work/abs-prefix/bin" absolute

# The Debian package, unpacked.
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(find "$work/package" -maxdepth 1 -name 'glyphra_*.deb' | head -n1)
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
check_launchers "$work/root/usr/bin" package

echo "every launcher finds its fonts: installed, with an absolute libexec folder, and packaged"
