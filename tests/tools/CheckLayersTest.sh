#!/usr/bin/env bash
# tools/check-layers.sh on a small tree (tests/tools/layers): bodies above
# their header's folder are found through comments, strings, helpers of the
# same name and split heads, and fail unless an allow line covers them.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../tools/check-layers.sh"
fails=0

expect() {  # NAME WANTED-STATUS WANTED-OUTPUT ROOT
    local out status
    out=$(bash "$check" --root "$4" 2>&1)
    status=$?
    if [ "$status" != "$2" ] || [ "$out" != "$3" ]; then
        echo "FAILED: $1 (status $status, wanted $2)"
        diff <(printf '%s\n' "$3") <(printf '%s\n' "$out")
        fails=1
    fi
}

expect "breaks not allowed" 1 \
"check-layers: 1 folder-to-folder arrows, 0 of them upward, each allowed
src/high/Drawing.cpp:25: Shape::Area is declared in low/Shape.h; its body belongs in low/, not high/
src/high/Drawing.cpp:30: Shape::Sides is declared in low/Shape.h; its body belongs in low/, not high/
src/high/Drawing.cpp:36: Shape::Edge::Length2 is declared in low/Shape.h; its body belongs in low/, not high/
src/high/Drawing.cpp:42: CountShapes is declared in low/Shape.h; its body belongs in low/, not high/
note: tools/layers-allowed.txt allows bodies of low/Gone.h in high/, and none is there any more: remove it
check-layers: 4 bodies outside their header's folder, 4 of them above it; FAILED (see above)" \
    "$here/layers"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp -r "$here/layers/." "$tree"
printf '%s\n' "body low/Shape.h in high" >"$tree/tools/layers-allowed.txt"
expect "breaks allowed by header and folder" 0 \
"check-layers: 1 folder-to-folder arrows, 0 of them upward, each allowed
check-layers: 4 bodies outside their header's folder, 4 of them above it, each allowed" \
    "$tree"

# A new header's body above it is a new kind of break: the line does not cover it.
printf '#pragma once\nnamespace SLV {\nvoid Fill();\n}\n' >"$tree/src/low/Fill.h"
printf '#include "low/Fill.h"\nnamespace SLV {\nvoid Fill() {}\n}\n' >"$tree/src/high/Fill.cpp"
expect "a break of another header" 1 \
"check-layers: 1 folder-to-folder arrows, 0 of them upward, each allowed
src/high/Fill.cpp:3: Fill is declared in low/Fill.h; its body belongs in low/, not high/
check-layers: 5 bodies outside their header's folder, 5 of them above it; FAILED (see above)" \
    "$tree"

exit $fails
