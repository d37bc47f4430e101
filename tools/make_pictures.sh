#!/usr/bin/env bash
# Makes the pictures of docs/ from headless runs of the built programs, one
# input file beside each picture:
#
#   docs/NAME.script    a headless script for the program its line
#                       "# program: PROGRAM" names, run in a copy of FONTS/
#                       (the editor) or of demos/ beside it (the others), as
#                       the launchers lay out ~/glyphra; its "snap picture.png"
#                       is docs/NAME.png
#   docs/NAME.convert   runs of glyphra-convert, one a line (its arguments),
#                       in an empty folder; the last one writes picture.png
#
# Usage: tools/make_pictures.sh BUILD_DIR [--check]
# Without --check the pictures in docs/ are written anew; with it they are
# compared pixel by pixel with what the inputs make now, and every one that
# differs is named (exit 1).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: make_pictures.sh BUILD_DIR [--check]}" && pwd) || exit 1
check=0
[ "${2:-}" = --check ] && check=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v compare >/dev/null || { echo "make_pictures.sh: compare is missing (Debian package imagemagick)"; exit 1; }

# Where the build puts a program, from the kit's table of them.
binary_of() {
  local name folder
  while read -r name folder _; do
    [ "$name" = "$1" ] && echo "$build/$folder/$name" && return 0
  done < <(grep -v '^#' "$root/cmake/programs.txt")
  return 1
}

# make INPUT: the picture of INPUT in $work/picture.png, or a line why not.
make_from() {
  local input=$1 run=$work/run
  rm -rf "$run" "$work/picture.png"
  mkdir -p "$run"
  case "$input" in
    *.script)
      local program binary folder
      program=$(sed -n 's/^# program: *//p' "$input" | head -n1)
      binary=$(binary_of "$program") && [ -x "$binary" ] || { echo "${input#"$root"/}: no program \"$program\" built"; return 1; }
      cp -R "$root/FONTS" "$run/FONTS"
      mkdir "$run/demos"
      cp "$root"/demos/*.Bas "$run/demos/"
      folder=$run/demos
      [ "$program" = editor ] && folder=$run/FONTS
      local status=0
      (cd "$folder" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=$input "$binary" >"$work/out" 2>"$work/err") || status=$?
      [ "$status" -eq 0 ] || { cat "$work/err"; echo "${input#"$root"/}: $program ended with $status"; return 1; }
      mv "$folder/picture.png" "$work/picture.png" 2>/dev/null
      ;;
    *.convert)
      local line args
      while IFS= read -r line; do
        case "$line" in '' | '#'*) continue ;; esac
        read -ra args <<<"$line"
        (cd "$run" && "$build/convert/glyphra-convert" "${args[@]}" >"$work/out" 2>"$work/err") ||
          { cat "$work/err"; echo "${input#"$root"/}: glyphra-convert $line failed"; return 1; }
      done <"$input"
      mv "$run/picture.png" "$work/picture.png" 2>/dev/null
      ;;
  esac
  [ -s "$work/picture.png" ] || { echo "${input#"$root"/}: made no picture.png"; return 1; }
}

failed=0
count=0
for input in "$root"/docs/*.script "$root"/docs/*.convert; do
  [ -e "$input" ] || continue
  picture=${input%.*}.png
  name=docs/${picture##*/}
  count=$((count + 1))
  make_from "$input" || { failed=1; continue; }
  if [ "$check" -eq 0 ]; then
    cp "$work/picture.png" "$picture"
    echo "made $name"
  elif [ ! -e "$picture" ]; then
    echo "$name is missing; tools/make_pictures.sh BUILD_DIR makes it"
    failed=1
  else
    differing=$(compare -metric AE "$picture" "$work/picture.png" null: 2>&1)
    if [ "$differing" != 0 ]; then
      echo "$name is not what ${input#"$root"/} shows now ($differing pixels differ); tools/make_pictures.sh BUILD_DIR makes it anew"
      failed=1
    fi
  fi
done
for picture in "$root"/docs/*.png; do
  [ -e "${picture%.png}.script" ] || [ -e "${picture%.png}.convert" ] ||
    { echo "docs/${picture##*/} has no input beside it (.script or .convert)"; failed=1; }
done
[ "$failed" -eq 0 ] && [ "$check" -eq 1 ] && echo "the $count pictures of docs/ are what their inputs make"
exit "$failed"
