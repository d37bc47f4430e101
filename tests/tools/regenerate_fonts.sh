#!/usr/bin/env bash
# The kit's fonts and the PC's ROM fonts are what the scripts of tools/ make:
# both are made anew into a temporary folder from Debian's font packages and
# compared byte for byte with FONTS/ and machine/rom/ (FONTS/SOURCES.md with
# the packages' versions set aside, which a newer Debian changes). Skipped
# (exit 77) where the font packages are not installed. Usage:
# regenerate_fonts.sh [SOURCE_DIR]
set -u
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
export PYTHONDONTWRITEBYTECODE=1  # nothing written into tools/
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v python3 >/dev/null || fail "python3 is missing (Debian package python3)"
for package in console-setup-linux xfonts-base; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: the Debian package $package, which the fonts are made from, is not installed"
    exit 77
  fi
done

python3 "$src/tools/make_fonts.py" --out "$work/FONTS" >"$work/fonts.log" 2>&1 || { cat "$work/fonts.log"; fail "make_fonts.py"; }
python3 "$src/tools/make_rom_fonts.py" /usr/share/consolefonts "$work/rom" >"$work/rom.log" 2>&1 || { cat "$work/rom.log"; fail "make_rom_fonts.py"; }

# The packages' versions, as SOURCES.md records them.
without_versions() { sed -E 's/(console-setup-linux|xfonts-base) [^ ,]*[^ ,.]/\1 VERSION/g' "$1"; }

failed=0
for made in "$work"/FONTS/*; do
  name=${made##*/}
  if [ "$name" = SOURCES.md ]; then
    diff <(without_versions "$src/FONTS/$name") <(without_versions "$made") >/dev/null && continue
  else
    cmp -s "$src/FONTS/$name" "$made" && continue
  fi
  echo "FONTS/$name differs from what tools/make_fonts.py makes"
  failed=1
done
for kept in "$src"/FONTS/*; do
  [ -e "$work/FONTS/${kept##*/}" ] || { echo "FONTS/${kept##*/} is not made by tools/make_fonts.py"; failed=1; }
done
for name in ROM8X16.FNT ROM8X8.FNT; do
  cmp -s "$src/machine/rom/$name" "$work/rom/$name" || { echo "machine/rom/$name differs from what tools/make_rom_fonts.py makes"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "FONTS/ and machine/rom/ are what tools/ makes"
exit "$failed"
