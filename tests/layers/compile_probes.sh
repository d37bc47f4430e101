#!/usr/bin/env bash
# Compiles each layer probe (syntax only: nothing is written) with the
# include folders its target gets, and checks that it compiles when it may,
# and otherwise fails for one reason alone: its header is not found. Usage:
# compile_probes.sh COMPILER PROBE_DIR NAME|HEADER|yes-or-no...
set -u
compiler=$1 dir=$2
shift 2
failed=0
for probe in "$@"; do
  IFS='|' read -r name header compiles <<<"$probe"
  flags=()
  while IFS= read -r folder; do
    [ -n "$folder" ] && flags+=("-I$folder")
  done <"$dir/$name.includes"
  output=$("$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$dir/$name.cpp" 2>&1)
  status=$?
  if [ "$compiles" = yes ]; then
    if [ "$status" -ne 0 ]; then
      echo "$name: $header should compile here, but:"; echo "$output"; failed=1
    fi
  elif [ "$status" -eq 0 ]; then
    echo "$name: $header compiled, but lies above the probe's layer or is kept private"; failed=1
  elif ! grep -qE "$header(: No such file or directory|' file not found)" <<<"$output"; then
    echo "$name: $header failed for another reason than not being found:"; echo "$output"; failed=1
  else
    echo "$name: $header not found, as it must be"
  fi
done
exit "$failed"
