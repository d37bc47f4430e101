#!/usr/bin/env bash
# Names, settings and lines of files that hold terminal commands (ESC, BEL,
# CR), bytes that are no UTF-8, or a line of 200 KB, through glyphra-convert
# and a program's host: every message shows them with their control
# characters made visible (\x1b) and cut, so nothing raw reaches the
# terminal and no message line reaches 300 bytes.
# Usage: hostile_text.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: hostile_text.sh BUILD_DIR}" && pwd) || exit 1
convert="$build/convert/glyphra-convert"
program="$build/demos/shapes/demo-shapes"
for binary in "$convert" "$program"; do
  [ -x "$binary" ] || { echo "FAIL: $binary is not built"; exit 1; }
done
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
cp "$root/FONTS/KRAX16.FNT" .

esc=$'\e]0;x\a\e[2J'
long=$(head -c 200000 /dev/zero | tr '\0' 'Z')
bdf() { # FILE BOUNDING-BOX-LINE BITMAP-ROW REGISTRY: a BDF font of one glyph
  printf 'STARTFONT 2.1\nFONT x\nSIZE 8 75 75\n%s\nSTARTPROPERTIES 2\nCHARSET_REGISTRY "%s"\nCHARSET_ENCODING "1"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 1 0 0\nBITMAP\n%s\nENDCHAR\nENDFONT\n' "$2" "$4" "$3" >"$1"
}
bdf box.bdf $'FONTBOUNDINGBOX \e[2J\a\r\xff 1 0 0' FF ISO8859
bdf row.bdf 'FONTBOUNDINGBOX 8 1 0 0' "$long" ISO8859
bdf hexrow.bdf 'FONTBOUNDINGBOX 8 1 0 0' $'F\e[2J\x9b\xc3' ISO8859
bdf charset.bdf 'FONTBOUNDINGBOX 8 1 0 0' FF "$esc"
printf 'wait 0\n%s\n' "$esc" >escape.txt
printf 'key %s\n' "$long" >long.txt
printf 'snap nowhere/%s.png\n' "$esc" >snap.txt
printf 'move \xff\xfe 5\n' >bytes.txt

checked=0
# Runs one case and checks its standard error.
check() {
  local what=$1
  shift
  "$@" >/dev/null 2>err.txt </dev/null
  local status=$?
  [ "$status" -ne 0 ] || fail "$what: exit status 0"
  [ -s err.txt ] || fail "$what: no message"
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' err.txt || [ "$(tr -d '\000' <err.txt | wc -c)" -ne "$(wc -c <err.txt)" ]; then
    fail "$what: a control character reached the terminal: $(od -c err.txt | head -5)"
  fi
  iconv -f UTF-8 -t UTF-8 err.txt >/dev/null 2>&1 || fail "$what: the message is no valid UTF-8"
  LC_ALL=C awk -v what="$what" 'length($0) >= 300 { print "FAIL: " what ": a message of " length($0) " bytes"; exit 1 }' err.txt ||
    exit 1
  grep -q '\\x\|…' err.txt || fail "$what: the hostile text is not shown: $(cat err.txt)"
  checked=$((checked + 1))
}

check "source name" "$convert" "$esc.psf" out.bdf
check "target name" "$convert" KRAX16.FNT "$esc.txt"
check "target folder" "$convert" KRAX16.FNT "$esc/x.psf"
check "option" "$convert" "--bogus$esc" KRAX16.FNT out.psf
check "option value" "$convert" "--from=$esc" KRAX16.FNT out.psf
check "long name" "$convert" "${long:0:100000}.psf" out.bdf
check "BDF number" "$convert" box.bdf out.psf
check "BDF long line" "$convert" row.bdf out.psf
check "BDF bitmap row" "$convert" hexrow.bdf out.psf
check "BDF character set" "$convert" charset.bdf out.psf
check "host setting" env GLYPHRA_HOST="$esc" "$program"
check "script name" env GLYPHRA_HOST=headless GLYPHRA_SCRIPT="$work/$esc" "$program"
check "script line" env GLYPHRA_HOST=headless GLYPHRA_SCRIPT=escape.txt "$program"
check "script long line" env GLYPHRA_HOST=headless GLYPHRA_SCRIPT=long.txt "$program"
check "script bytes" env GLYPHRA_HOST=headless GLYPHRA_SCRIPT=bytes.txt "$program"
check "snapshot name" env GLYPHRA_HOST=headless GLYPHRA_SCRIPT=snap.txt "$program"
echo "PASS ($checked cases)"
