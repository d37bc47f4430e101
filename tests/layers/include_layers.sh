#!/usr/bin/env bash
# The layers, as the includes of the kit's sources show them: every #include
# "..." of a layer's files must point at the layer itself or one below it
# (base/ includes nothing of the kit, convert/ stands on base/ alone), and
# only the window host includes SDL. The build keeps most of this too (each
# library sees only the headers of what it links); this also sees what CMake
# cannot say. A program's main.cpp may include the
# boot of hosts/, which is how it starts. Tests, benchmarks and fuzz
# targets wire everything together and are not checked. Usage:
# include_layers.sh [SOURCE_DIR]
set -u
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src" || exit 1

# Layer (a folder) and the folders its includes must not name, bottom up.
rules=(
  "base:machine/ hosts/ lib/ textmode/ editor/ demos/ convert/"
  "machine:hosts/ lib/ textmode/ editor/ demos/ convert/"
  "hosts:lib/ textmode/ editor/ demos/ convert/"
  "lib:hosts/ textmode/ editor/ demos/ convert/"
  "textmode:hosts/ lib/editor/ editor/ demos/ convert/"
  "editor:hosts/ demos/ textmode/ convert/"
  "demos:hosts/ lib/editor/ editor/ convert/"
  "convert:machine/ hosts/ lib/ textmode/ editor/ demos/"
)

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
failed=0
declare -A arrows  # layer -> the other layers it includes, the picture of the house
for rule in "${rules[@]}"; do
  layer=${rule%%:*}
  read -r -a forbidden <<<"${rule#*:}"
  # file:line:text of every include of the layer's sources
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    number=${rest%%:*}
    [[ "${rest#*:}" =~ $include ]] || continue
    included=${BASH_REMATCH[1]}
    [[ "$file" == */main.cpp && "$included" == hosts/boot.h ]] && continue
    below=${included%%/*}
    [ "$below" != "$layer" ] && [[ " ${arrows[$layer]:-} " != *" $below "* ]] && arrows[$layer]+=" $below"
    for prefix in "${forbidden[@]}"; do
      if [[ "$included" == "$prefix"* ]]; then
        echo "$file:$number: includes $included, above its layer $layer/"
        failed=1
      fi
    done
  done < <(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' '^[[:space:]]*#[[:space:]]*include' "$layer")
done

# SDL belongs to the window host alone.
while IFS= read -r hit; do
  case "$hit" in
    hosts/window/*) ;;
    *) echo "$hit: SDL outside hosts/window/"; failed=1 ;;
  esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' base machine hosts lib textmode editor demos convert)

if [ "$failed" -eq 0 ]; then
  echo "every include points at its own layer or one below:"
  for rule in "${rules[@]}"; do
    layer=${rule%%:*}
    echo "  $layer/ ->${arrows[$layer]:- nothing of the kit}"
  done
fi
exit "$failed"
