#!/usr/bin/env bash
# The PNG icons in packaging/icons/ are what tools/make_icons.sh makes from
# the SVG: made anew into a temporary folder and compared pixel by pixel.
# Usage: regenerate_icons.sh [SOURCE_DIR]
set -u
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v compare >/dev/null || fail "compare is missing (Debian package imagemagick)"

bash "$src/tools/make_icons.sh" "$work" || fail "tools/make_icons.sh"
failed=0
for made in "$work"/*.png; do
  kept=$src/packaging/icons/${made##*/}
  differing=$(compare -metric AE "$kept" "$made" null: 2>&1) || true
  [ "$differing" = 0 ] && continue
  echo "packaging/icons/${made##*/} differs from what tools/make_icons.sh makes ($differing pixels); run it again"
  failed=1
done
for kept in "$src"/packaging/icons/*; do
  [ -e "$work/${kept##*/}" ] || { echo "packaging/icons/${kept##*/} is not made by tools/make_icons.sh"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "packaging/icons/ is what tools/make_icons.sh makes"
exit "$failed"
