#!/usr/bin/env bash
# The built probe program under GLYPHRA_HOST=headless: a script file, the
# command line, GLYPHRA_NOMOUSE, GLYPHRA_HOST, and the exit codes 0, 2 and 3.
# Argument: the probe binary.
set -u
probe=${1:?usage: probe_binary.sh PROBE_BINARY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  echo "--- stdout:"; cat "$work/out.txt"
  echo "--- stderr:"; cat "$work/err.txt"
  failures=$((failures + 1))
}

# run EXPECTED_STATUS SCRIPT_TEXT [ENV=VALUE ...] -- [ARGS ...]
run() {
  local expected=$1 script=$2
  shift 2
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  printf '%s' "$script" >"$work/script.txt"
  (cd "$work" && env GLYPHRA_HOST=headless GLYPHRA_SCRIPT=script.txt "${vars[@]}" "$probe" "$@" \
    >"$work/out.txt" 2>"$work/err.txt" </dev/null)
  status=$?
  [ "$status" -eq "$expected" ] || fail "script '$script' ${vars[*]}: exit status $status, expected $expected"
}

# A key and a click; the text screen is left on standard output, the
# snapshot lands in the current directory.
run 0 $'key Enter\nclick 7 8\nsnap end.png\n' -- eins  zwei
grep -q "^Probe: Taste 13, Klick 14,8, Befehlszeile \[eins zwei\]" "$work/out.txt" || fail "probe line"
[ -s "$work/end.png" ] || fail "no end.png"
head -c 8 "$work/end.png" | od -An -c | grep -q 'P   N   G' || fail "end.png is no PNG"

# UTF-8 arguments reach the PC in CP437 and come back as UTF-8.
run 0 $'key a\nclick\n' -- "Grüße.txt"
grep -q "Befehlszeile \[Grüße.txt\]" "$work/out.txt" || fail "UTF-8 command line"

# Without a mouse driver the probe skips the click.
run 0 $'key x\n' GLYPHRA_NOMOUSE=1
grep -q "^Probe: Taste 120, Klick -1,-1" "$work/out.txt" || fail "GLYPHRA_NOMOUSE=1"

# A script line that cannot be read: exit 2 before the program runs.
run 2 $'key a\nklick\n'
grep -q "Zeile 2: " "$work/err.txt" || fail "no 'Zeile 2:' on stderr"
[ ! -s "$work/out.txt" ] || fail "the program ran despite the bad script"

# The script used up while the probe still waits for its click: exit 3, one line.
run 3 $'key a\n'
grep -q "Skript zu Ende" "$work/err.txt" || fail "no reason on stderr"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "more than one line on stderr"

# A key the probe never reads: exit 3 naming the line.
run 3 $'key a\nkey b\n'
grep -q "Zeile 2 (key b)" "$work/err.txt" || fail "stuck line not named"

# A missing script file: exit 2.
(cd "$work" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=missing.txt "$probe" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
status=$?
[ "$status" -eq 2 ] || fail "missing script: exit status $status"
grep -q "missing.txt" "$work/err.txt" || fail "missing script not named"

# A script from a pipe is read to its end; a directory or an endless device
# is no script: exit 2, named, at once.
printf 'key Enter\nclick 7 8\n' | (cd "$work" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT=/dev/stdin "$probe" \
  >"$work/out.txt" 2>"$work/err.txt")
status=$?
[ "$status" -eq 0 ] || fail "script from a pipe: exit status $status"
grep -q "^Probe: Taste 13, Klick 14,8" "$work/out.txt" || fail "script from a pipe not played"
for script in "$work" /dev/zero; do
  (cd "$work" && GLYPHRA_HOST=headless GLYPHRA_SCRIPT="$script" "$probe" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
  status=$?
  [ "$status" -eq 2 ] || fail "script $script: exit status $status"
  grep -q "das Skript »$script«" "$work/err.txt" || fail "script $script not named"
  [ ! -s "$work/out.txt" ] || fail "the program ran with script $script"
done

# An unknown host: exit 2 and the choices.
(cd "$work" && GLYPHRA_HOST=fenster "$probe" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
status=$?
[ "$status" -eq 2 ] || fail "unknown host: exit status $status"
grep -q "window.*terminal.*headless" "$work/err.txt" || fail "unknown host: choices not named"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "unknown host: more than one line"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "PASS"
