#!/usr/bin/env bash
# The man pages as built: each renders without a warning (man as lintian
# runs it, and groff -ww -z), and so do pages made from the help texts of
# tests/packaging/inputs/; glyphra-convert(1) names every option and every
# type of glyphra-convert --help and every type the converter tells a wrong
# name, and every type it names is one the converter takes; every program's
# page names the environment variables the hosts read, and never itself
# under SEE ALSO. Usage: man_pages.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: man_pages.sh BUILD_DIR}" && pwd) || exit 1
src=$(cd "$(dirname "$0")/../.." && pwd)
pages=$build/packaging/man-pages
convert=$build/convert/glyphra-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; failed=1; }
failed=0
for tool in man groff; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (Debian packages man-db, groff)"; exit 1; }
done
[ -s "$pages/glyphra-convert.1" ] || { echo "FAIL: no $pages/glyphra-convert.1"; exit 1; }

# A page as plain text on one long line a paragraph, with no hyphenation,
# so every word of it can be found whole.
plain() { groff -k -man -Tutf8 -rLL=5000n -rHY=0 -P-cbou "$1" 2>/dev/null; }

# renders_cleanly PAGE NAME: no warning of man (as lintian runs it) nor of groff -ww.
renders_cleanly() {
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>"$work/man.err" >/dev/null
  [ -s "$work/man.err" ] && { cat "$work/man.err"; fail "man warns about $2"; }
  groff -k -ww -z -man "$1" 2>"$work/groff.err"
  [ -s "$work/groff.err" ] && { cat "$work/groff.err"; fail "groff -ww warns about $2"; }
}
# The options and the types (the extensions at the start of its indented
# lines) that a --help text names.
options_of() { grep -oE '(^|[ ,(])--?[a-z][a-z0-9-]*' "$1" | sed 's/^[ ,(]//' | sort -u; }
types_of() { grep -E '^ +\.[a-z]' "$1" | grep -oE '(^|[ ,])\.[a-z0-9]+(\.gz)?' | sed 's/^[ ,]//' | sort -u; }
# lacks PAGE_TEXT NAME WORD...: each WORD must be in the page.
lacks() {
  local text=$1 name=$2 word
  shift 2
  for word in "$@"; do
    grep -qF -- "$word" "$text" || fail "$name lacks $word"
  done
}

for page in "$pages"/*.1; do
  renders_cleanly "$page" "${page##*/}"
done

# The page maker on help texts of other shapes (tables, items over several
# lines, roff's own characters): a clean page with every option and type.
for help in "$src"/tests/packaging/inputs/*.help; do
  name=${help##*/}
  "$build/glyphra_help_to_man" - "$src/packaging/man/glyphra-convert.1.in" "$work/$name.1" DATE VERSION <"$help" ||
    { fail "help_to_man on $name"; continue; }
  renders_cleanly "$work/$name.1" "the page of $name"
  plain "$work/$name.1" >"$work/$name.txt"
  lacks "$work/$name.txt" "the page of $name" $(options_of "$help") $(types_of "$help")
  grep -qF -- "glyphra-convert [OPTIONEN] QUELLE ZIEL" "$work/$name.txt" || fail "the page of $name has no synopsis"
  # Every option that starts an item of the help starts an item of the page, in bold.
  for option in $(sed -n 's/^  \(-[^ ,=]*\).*/\1/p' "$help"); do
    grep -qF -- "\\fB${option//-/\\-}" "$work/$name.1" || fail "the page of $name has no item $option"
  done
done

# The converter's page against what the converter says.
plain "$pages/glyphra-convert.1" >"$work/convert.txt"
"$convert" --help >"$work/help.txt" || fail "glyphra-convert --help"
"$convert" x.unknown-type y.fnt 2>"$work/unknown.txt"
options=$(options_of "$work/help.txt")
types=$( (types_of "$work/help.txt"; grep -oE '\.[a-z0-9]+(\.gz)?[,)]' "$work/unknown.txt" | tr -d ',)') | sort -u)
[ "$(echo "$options" | wc -w)" -ge 8 ] && [ "$(echo "$types" | wc -w)" -ge 10 ] ||
  fail "found too few options or types in --help: $options $types"
lacks "$work/convert.txt" "glyphra-convert(1)" $options $types
# A type the converter takes passes the command line as --from or as --to
# (then only the missing source fails, with 1).
for type in $types; do
  "$convert" --from="${type#.}" "$work/none" "$work/out.fnt" 2>"$work/type.err" ||
    [ $? -ne 2 ] || "$convert" --to="${type#.}" "$work/none.fnt" "$work/out" 2>>"$work/type.err" || [ $? -ne 2 ] ||
    { cat "$work/type.err"; fail "the page names the type $type, which glyphra-convert does not take"; }
done
grep -qF -- "Exit-Status" "$work/help.txt" && ! grep -q "^EXIT-STATUS" "$work/convert.txt" &&
  fail "glyphra-convert(1) has no EXIT-STATUS section"

# The programs' pages.
variables=$(grep -rhoE '(getenv|Env)\("GLYPHRA_[A-Z_]+"\)' "$src/hosts" | grep -oE 'GLYPHRA_[A-Z_]+' | sort -u)
[ -n "$variables" ] || fail "found no GLYPHRA_ variable in hosts/"
programs=0
for page in "$pages"/glyphra-*.1; do
  name=${page##*/}
  name=${name%.1}
  [ "$name" = glyphra-convert ] && continue
  programs=$((programs + 1))
  plain "$page" >"$work/page.txt"
  for variable in $variables; do
    grep -qF "$variable" "$work/page.txt" || fail "$name(1) lacks $variable"
  done
  for key in Alt+Enter "mouse wheel" "EXIT STATUS"; do
    grep -qF "$key" "$work/page.txt" || fail "$name(1) lacks $key"
  done
  sed -n '/^SEE ALSO/,$p' "$work/page.txt" | grep -qF "$name(1)" && fail "$name(1) names itself under SEE ALSO"
done
[ "$programs" -eq 9 ] || fail "$programs program pages, not 9"
[ "$failed" -eq 0 ] && echo "10 man pages without warnings; glyphra-convert(1) names its $(echo $options | wc -w) options and $(echo $types | wc -w) types"
exit "$failed"
