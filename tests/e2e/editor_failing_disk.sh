#!/usr/bin/env bash
# The editor on a failing disk (tests/support/failing_calls.c makes one
# system call of its first save fail): the save is reported as failed, the
# edited glyphs stay on the editing screen, and the next F2 saves them under
# another name. Where only the folder's flush failed, the file has the new
# content all the same; otherwise it keeps every byte.
# Usage: editor_failing_disk.sh BUILD_DIR.
set -u

build=$(cd "${1:?usage: editor_failing_disk.sh BUILD_DIR}" && pwd) || exit 1
editor="$build/editor/editor"
calls="$build/tests/support/libglyphra_failing_calls.so"
for file in "$editor" "$calls"; do
  [ -e "$file" ] || { echo "FAIL: $file is not built"; exit 1; }
done
command -v python3 >/dev/null || { echo "FAIL: python3 is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A.GL1 of 16 rows with ink in every glyph, and the same inverted (F4).
python3 -c "
rows = bytes((i * 37 + 11) & 0xF8 for i in range(4096))
open('$work/A.orig', 'wb').write(bytes([16, 8, 1]) + rows)
open('$work/A.inverted', 'wb').write(bytes([16, 8, 1]) + bytes(~b & 0xFF for b in rows))"

# Edit A.GL1, invert it, F2 (fails), a key, F2 again: the name B.GL1.
cat >"$work/edit.txt" <<'SCRIPT'
key 3
key Enter
key Enter
key F4
key F2
wait 0.01
key Space
key F2
wait 0.01
line B.GL1
wait 0.01
key 0
SCRIPT

# Each case: the call, its error number (Linux: EIO 5, ENOLCK 37, ENOSPC 28), A.GL1 afterwards.
for case in "fsync-folder 5 new" "fsync-file 5 old" "flock 37 old" "rename 5 old" "write 28 old"; do
  read -r call error content <<<"$case"
  rm -rf "$work/fonts"
  mkdir "$work/fonts"
  cp "$work/A.orig" "$work/fonts/A.GL1"
  (cd "$work/fonts" && env LD_PRELOAD="$calls" ASAN_OPTIONS=verify_asan_link_order=0 GLYPHRA_FAIL_CALL="$call" \
    GLYPHRA_FAIL_ERRNO="$error" GLYPHRA_FAIL_NAME=A.GL1 GLYPHRA_FAIL_TIMES=1 \
    GLYPHRA_HOST=headless GLYPHRA_SCRIPT="$work/edit.txt" "$editor" >/dev/null 2>"$work/err.txt")
  status=$?
  [ "$status" -eq 0 ] || fail "$call: exit status $status ($(cat "$work/err.txt"))"
  cmp -s "$work/fonts/B.GL1" "$work/A.inverted" || fail "$call: the failed save did not go back to the glyphs (no B.GL1)"
  cmp -s "$work/fonts/A.GL1" "$work/A.$([ "$content" = new ] && echo inverted || echo orig)" ||
    fail "$call: A.GL1 does not have the $content content"
  [ "$(cd "$work/fonts" && ls -A | tr '\n' ' ')" = "A.GL1 B.GL1 " ] || fail "$call: files left: $(ls -A "$work/fonts")"
  echo "$call (errno $error): save reported as failed, glyphs saved as B.GL1, A.GL1 has the $content content"
done
echo PASS
