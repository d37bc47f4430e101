#!/usr/bin/env bash
# ./kit.sh's set-up on a machine where a package cannot be had: each group
# is installed on its own and a refused group package by package, so the
# others still come; a group that stays incomplete ends kit.sh naming what
# is missing; a Chromium that cannot be installed only skips the browser
# tests. apt-get, dpkg-query and the browser test are stand-ins on PATH, the
# builds are left out: nothing is built or installed. Argument: the build
# directory (unused).
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- calls:"; cat "$work/calls" 2>/dev/null
  echo "--- output:"; cat "$work/out.txt" 2>/dev/null
  exit 1
}

mkdir "$work/bin"
# Installed is what $work/installed lists; apt-get adds what it knows (all
# but nosuchpackage and chromium), and refuses a line naming one it does not.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
grep -qx -- "$last" "$KIT_TEST_DIR/installed" && printf 'install ok installed'
exit 0
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$KIT_TEST_DIR/calls"
[ "$1" = update ] && exit 0
shift 3  # install -y --no-install-recommends
for p; do
  case "$p" in nosuchpackage | chromium) echo "E: Unable to locate package $p" >&2; exit 100 ;; esac
done
printf '%s\n' "$@" >>"$KIT_TEST_DIR/installed"
EOF
cat >"$work/bin/python3" <<'EOF'
#!/bin/sh
echo "browser tests" >>"$KIT_TEST_DIR/calls"
exit 77  # as tests/web/web_test.py without Chromium
EOF
chmod +x "$work/bin/"*
export KIT_TEST_DIR=$work PATH="$work/bin:$PATH"
[ "$(command -v apt-get)" = "$work/bin/apt-get" ] || fail "the stand-in apt-get is not the one on PATH"

kit() {  # kit COMMANDS: runs them where kit.sh is sourced; exit code in $status
  : >"$work/calls"
  : >"$work/installed"
  (
    # shellcheck source=../../kit.sh
    source "$src/kit.sh"
    as_root() { "$@"; }
    run_suite() { echo "suite" >>"$KIT_TEST_DIR/calls"; }
    run_sanitized_suite() { :; }
    run_fuzzers() { :; }
    build_web() { :; }
    eval "$1"
  ) >"$work/out.txt" 2>&1
  status=$?
}
installed() { grep -qx -- "$1" "$work/installed"; }

# One unknown package keeps none of the others out, then ends the set-up.
kit 'run_packages=(aa nosuchpackage bb); check_packages=(cc); install_groups run check; echo "went on"'
[ "$status" -eq 1 ] || fail "an incomplete group did not end kit.sh ($status)"
installed aa && installed bb && installed cc || fail "the known packages were not all installed"
grep -q "could not install: nosuchpackage" "$work/out.txt" || fail "the missing package is not named"
! grep -q "went on" "$work/out.txt" || fail "kit.sh went on without a package it needs"
[ "$(grep -c '^apt-get update' "$work/calls")" -eq 1 ] || fail "apt-get update more than once"

# ./kit.sh test without Chromium: the rest is installed and runs, the browser tests are skipped.
kit 'run_packages=(aa); check_packages=(bb); test_packages=(cc); web_packages=(dd); run_tests'
[ "$status" -eq 0 ] || fail "./kit.sh test without Chromium ended with $status"
for p in aa bb cc dd; do installed "$p" || fail "$p was not installed"; done
grep -q "no Chromium: the browser tests will be skipped" "$work/out.txt" || fail "no word that Chromium is missing"
grep -q "browser tests skipped: no Chromium" "$work/out.txt" || fail "the skipped browser tests are not reported"
grep -q "^suite" "$work/calls" && grep -q "^browser tests" "$work/calls" || fail "the suite or the browser tests did not run"

# All there: apt-get is not called.
kit ': >"$KIT_TEST_DIR/calls"; printf "aa\nbb\n" >"$KIT_TEST_DIR/installed"; run_packages=(aa bb); install_groups run'
[ "$status" -eq 0 ] && [ ! -s "$work/calls" ] || fail "apt-get called for installed packages"

echo "kit.sh set-up: groups on their own, a refused group package by package, Chromium optional"
