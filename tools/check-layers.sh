#!/usr/bin/env bash
# Checks two rules of the layers in src/:
# - no file includes a higher layer. The layers and their order come from the
#   list in src/README.md (ground first); the upward includes still allowed
#   are the "FROM -> TO" lines of tools/layers-allowed.txt.
# - a function's body lives in the folder (layer) of the header that declares
#   it: a member's by its class's header, a free function's by its declaring
#   header (tools/check-bodies.awk). The breaks still allowed are the
#   "body HEADER in LAYER" lines of tools/layers-allowed.txt.
# Any other break fails the check, naming the file and the line.
#   --arrows  also print every folder-to-folder arrow with its include count.
#   --bodies  also print every allowed body outside its header's folder.
#   --root D  check the tree under D (src/ and tools/layers-allowed.txt).
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
cd "$tools/.."

show_arrows=0
show_bodies=0
while [ $# -gt 0 ]; do
  case "$1" in
    --arrows) show_arrows=1 ;;
    --bodies) show_bodies=1 ;;
    --root) cd "$2"; shift ;;
    *) echo "check-layers: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

layers=$(sed -n 's/^- `\([a-z0-9_/]*\)\/`:.*/\1/p' src/README.md)
if [ -z "$layers" ]; then
  echo "check-layers: no layer list in src/README.md" >&2
  exit 2
fi
tops=$(cd src && ls -d */ | tr -d /)
allowed=$(sed -e 's/#.*//' tools/layers-allowed.txt | awk 'NF == 3 && $2 == "->" { print $1 " " $3 }')
allowed_bodies=$(sed -e 's/#.*//' tools/layers-allowed.txt | awk 'NF == 4 && $1 == "body" && $3 == "in" { print $2 " " $4 }')

status=0
# One "file:line:included path" row per quoted include.
grep -rn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
  -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' src |
  awk -v layers="$layers" -v allowed="$allowed" -v tops="$tops" -v show="$show_arrows" '
    # The layer of a path below src/: the longest listed folder it lies in.
    function layer_of(path,    best, l) {
      best = ""
      for (l in rank)
        if (index(path, l "/") == 1 && length(l) > length(best))
          best = l
      return best
    }
    BEGIN {
      n = split(layers, list, "\n")
      for (i = 1; i <= n; ++i)
        rank[list[i]] = i
      m = split(allowed, rows, "\n")
      for (i = 1; i <= m; ++i)
        if (rows[i] != "")
          ok[rows[i]] = 1
      t = split(tops, topList, "\n")
      for (i = 1; i <= t; ++i)
        top[topList[i]] = 1
      bad = 0
    }
    {
      split($0, parts, ":")
      file = parts[1]
      line = parts[2]
      match($0, /"[^"]+"/)
      inc = substr($0, RSTART + 1, RLENGTH - 2)
      path = substr(file, 5)  # without "src/"
      from = layer_of(path)
      if (from == "") {
        printf "%s:%s: the folder of this file is not listed in src/README.md\n", file, line
        bad = 1
        next
      }
      # A path whose first folder is not one of src/ is relative to the file.
      first = inc
      sub(/\/.*/, "", first)
      if (inc !~ /\// || !(first in top)) {
        dir = path
        sub(/[^\/]*$/, "", dir)
        target = dir inc
      } else {
        target = inc
      }
      to = layer_of(target)
      if (to == "" || to == from)
        next
      arrow = from " " to
      count[arrow]++
      if (rank[to] > rank[from]) {
        up[arrow] = 1
        if (!(arrow in ok)) {
          printf "%s:%s: %s/ includes %s (%s/ is above it; see src/README.md)\n", file, line, from, inc, to
          bad = 1
        }
      }
    }
    END {
      arrows = 0
      upward = 0
      for (a in count) {
        ++arrows
        if (a in up)
          ++upward
        if (show) {
          split(a, ends, " ")
          printf "%-22s -> %-22s %4d%s\n", ends[1], ends[2], count[a], (a in up) ? "  upward, allowed" : ""
        }
      }
      for (a in ok)
        if (!(a in count)) {
          split(a, ends, " ")
          printf "note: tools/layers-allowed.txt allows %s -> %s, which no include uses any more: remove it\n", ends[1], ends[2]
        }
      printf "check-layers: %d folder-to-folder arrows, %d of them upward%s\n", arrows, upward,
        bad ? "; FAILED (see above)" : ", each allowed"
      exit bad
    }' || status=1

headers=$(find src -name '*.h' -o -name '*.hpp' | LC_ALL=C sort)
others=$(find src -name '*.cpp' -o -name '*.inl' | LC_ALL=C sort)
# shellcheck disable=SC2086
awk -v layers="$layers" -v allowed="$allowed_bodies" -v show="$show_bodies" \
  -v nHeaders="$(printf '%s\n' "$headers" | grep -c .)" \
  -f "$tools/check-bodies.awk" $headers $headers $others || status=1
exit $status
