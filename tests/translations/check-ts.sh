#!/usr/bin/env bash
# Runs lupdate over the program's sources on a copy of the translation file
# and fails when the file is not what lupdate makes of it: a text new or
# changed in the sources (unfinished), a text no longer there (vanished or
# obsolete), or any other difference.
# Usage: check-ts.sh LUPDATE TS_FILE SOURCE_LIST (one source file a line)
set -euo pipefail
lupdate=$1
ts=$2
list=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$ts" "$work/check.ts"
mapfile -t sources <"$list"
"$lupdate" -silent -locations none "${sources[@]}" -ts "$work/check.ts"

status=0
unfinished=$(grep -c 'type="unfinished"' "$work/check.ts" || true)
gone=$(grep -cE 'type="(vanished|obsolete)"' "$work/check.ts" || true)
if [ "$unfinished" != 0 ] || [ "$gone" != 0 ]; then
    echo "$(basename "$ts"): $unfinished text(s) without translation, $gone no longer in the sources:"
    grep -B3 -E 'type="(unfinished|vanished|obsolete)"' "$work/check.ts" | grep '<source>' | head -20
    status=1
elif ! cmp -s "$ts" "$work/check.ts"; then
    echo "$(basename "$ts") differs from what lupdate makes of it:"
    diff -u "$ts" "$work/check.ts" | head -40
    status=1
fi
if [ "$status" != 0 ]; then
    echo "Bring the file up to date with: cmake --build build/test --target update_translations"
    echo "then translate what is marked unfinished and remove what is marked vanished."
fi
exit "$status"
