#!/usr/bin/env bash
# Runs the fuzz targets of fuzz/ for a given time each and prints what they
# did: executions, coverage (edges and features) and corpus size, or the
# finding. Usage: fuzz/fuzz.sh TARGET|all SECONDS
#   TARGET: font, textfont, font_list, editor, viewer_lines, script, convert or convert_roundtrip
# The fuzzers are built (with clang) in GLYPHRA_FUZZ_BUILD, default build-fuzz/.
# Each target starts from its seed corpus fuzz/TARGET/corpus/ and keeps what it
# learns in BUILD/corpus/TARGET/; a crash, hang or leak is saved under
# BUILD/findings/ and makes the script exit with 1.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${GLYPHRA_FUZZ_BUILD:-$root/build-fuzz}
jobs=${GLYPHRA_JOBS:-2}
targets=(font textfont font_list editor recovery viewer_lines script convert convert_roundtrip)

usage() {
  echo "usage: fuzz/fuzz.sh TARGET|all SECONDS   (targets: ${targets[*]})" >&2
  exit 2
}
[ "$#" -eq 2 ] || usage
case "$2" in '' | *[!0-9]*) usage ;; esac
seconds=$2
if [ "$1" = all ]; then
  chosen=("${targets[@]}")
else
  chosen=()
  for t in "${targets[@]}"; do [ "$t" = "$1" ] && chosen=("$t"); done
  [ "${#chosen[@]}" -eq 1 ] || usage
fi

# The longest input each target is given: enough to pass every limit its
# reader has (the font loaders' 8174 bytes, the font list's 3 header bytes of
# several files, long text lines). The font readers get long inputs from the
# start, so files past the read limit are tried early.
options() {
  case "$1" in
    font | textfont) echo -max_len=12000 -len_control=0 ;;
    font_list) echo -max_len=24000 -len_control=0 ;;
    editor) echo -max_len=9200 ;;
    viewer_lines) echo -max_len=16384 ;;
    script) echo -max_len=4096 ;;
    convert) echo -max_len=32768 ;;
    convert_roundtrip) echo -max_len=8200 ;;  # 256 glyphs of 32 rows and the set's five values
  esac
}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DGLYPHRA_FUZZ=ON \
  -DGLYPHRA_TESTS=OFF -DGLYPHRA_BENCH=OFF -DGLYPHRA_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${chosen[@]/#/fuzz_}" >/dev/null

failed=0
for t in "${chosen[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings"
  log="$build/fuzz-$t.log"
  mkdir -p "$corpus" "$findings"
  status=0
  # shellcheck disable=SC2046  # the options are words
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 $(options "$t") \
    -print_final_stats=1 -artifact_prefix="$findings/$t-" "$corpus" "$root/fuzz/$t/corpus" >"$log" 2>&1 ||
    status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${runs:-?} executions in ${seconds} s, coverage ${cov:-?} edges / ${ft:-?} features, corpus ${corp:-?} inputs, no finding"
  else
    failed=1
    echo "fuzz $t: FINDING after ${runs:-?} executions (exit $status), log $log:"
    grep -E 'ERROR|SUMMARY|Test unit written|==[0-9]+==' "$log" | head -n 20
  fi
done
exit "$failed"
