#!/usr/bin/env bash
# The editor as the desktop sees it, installed into a temporary prefix: the
# desktop entry passes desktop-file-validate, names English texts with German
# translations and a StartupWMClass; the AppStream entry passes appstreamcli
# validate and launches that entry; the icon is there in every hicolor size;
# and the window of the installed launcher, started under Xvfb, carries the
# class the entry names (WM_CLASS, read with xprop), so a dock puts it under
# the entry's icon. Usage: desktop.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: desktop.sh BUILD_DIR}" && pwd) || exit 1
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/tests/support/xvfb.sh"
xvfb_session

fail() { echo "FAIL: $*"; exit 1; }
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing (Debian packages desktop-file-utils, appstream, imagemagick)"
done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
share=$prefix/share

entry=$share/applications/glyphra-editor.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
value() { sed -n "s/^$1=//p" "$entry"; }
for key in Name GenericName Comment; do
  [ -n "$(value "$key")" ] && [ -n "$(value "$key\\[de\\]")" ] || fail "the entry lacks $key or $key[de]"
done
class=$(value StartupWMClass)
[ "$class" = "$(value Exec)" ] || fail "StartupWMClass \"$class\" is not the launcher \"$(value Exec)\""

metainfo=$share/metainfo/org.example.glyphra.editor.metainfo.xml
[ -s "$metainfo" ] || fail "no AppStream entry in share/metainfo/"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate rejects the AppStream entry"
grep -q '<launchable type="desktop-id">glyphra-editor.desktop</launchable>' "$metainfo" ||
  fail "the AppStream entry does not launch the desktop entry"
for picture in $(sed -n 's|.*<image[^>]*>[^<]*/docs/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -s "$src/docs/$picture" ] || fail "the AppStream screenshot $picture is not in docs/"
done

[ -s "$share/icons/hicolor/scalable/apps/glyphra-editor.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/glyphra-editor.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done

# The installed launcher's window and its class.
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null ||
  { echo "SKIP: Xvfb, xdotool or xprop is missing (Debian packages xvfb, xdotool, x11-utils)"; exit 77; }
start_xvfb "$work" 1024x768x24 || fail "Xvfb does not start"
mkdir "$work/home"
(cd / && HOME=$work/home exec "$prefix/bin/glyphra-editor") >"$work/editor.log" 2>&1 &
app=$!
window=$(find_window "Glyphra-Editor" "$app") || { cat "$work/editor.log"; fail "the editor's window does not appear"; }
wm_class=$(xprop -id "$window" WM_CLASS)
echo "$wm_class"
[ "$wm_class" = "WM_CLASS(STRING) = \"$class\", \"$class\"" ] || fail "the window's class is not \"$class\""
echo "desktop entry, AppStream entry and icons valid; the window's class is the entry's StartupWMClass $class"
