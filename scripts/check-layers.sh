#!/usr/bin/env bash
# Fails when a library includes a header of a library above it. Each folder
# is a library (a widgets/ subfolder is a library of its own); the table
# below names the libraries each one may include, its own included:
#   core, imaging, combine, browse, slots, output   (no widgets)
#   ui and the */widgets libraries                  (widgets)
#   app                                             (binds everything)
# Usage: check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A allowed=(
  [core]="core"
  [imaging]="core imaging"
  [combine]="core imaging combine"
  [browse]="core imaging browse"
  [slots]="core imaging slots"
  [output]="core imaging combine output"
  [ui]="core imaging ui"
  [browse/widgets]="core imaging browse ui browse/widgets"
  [slots/widgets]="core imaging combine slots ui slots/widgets"
  [output/widgets]="core imaging combine output ui output/widgets"
  [app]="core imaging combine browse slots output ui browse/widgets slots/widgets output/widgets app"
)

# The library a header path like "output/widgets/combinedview.h" belongs to.
library_of() {
  case "$1" in
    */widgets/*) echo "${1%%/*}/widgets" ;;
    */*) echo "${1%%/*}" ;;
  esac
}

status=0
for lib in "${!allowed[@]}"; do
  [ -d "$lib" ] || continue
  while IFS= read -r -d '' file; do
    while IFS= read -r header; do
      used=$(library_of "$header")
      [ -n "$used" ] && [ -n "${allowed[$used]+x}" ] || continue # not one of ours
      if [[ " ${allowed[$lib]} " != *" $used "* ]]; then
        echo "$file: includes \"$header\": $lib may not use $used" >&2
        status=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$lib" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit $status
