#!/usr/bin/env bash
# Checks the grouping of cmake/unity-batches.awk on small sources: a source
# whose file-local name another source (or a header it includes) mentions
# never shares a batch with it, and a source's macros are undefined after it.
set -euo pipefail
awk_script=$1/cmake/unity-batches.awk
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir -p src/a
cat > src/a/Local.cpp <<'CPP'
#include "a/Shared.h"
namespace SLV {
namespace {
float Wrap(float x) { return x; }
struct Entry { int v; };
}  // namespace
static int Count(int x) { return x; }
constexpr int kLimit = 4;
void Go() { Wrap(Count(kLimit)); }
}  // namespace SLV
#define SLV_LOCAL_MACRO(x) x
CPP
cat > src/a/CallsWrap.cpp <<'CPP'
namespace SLV {
float Wrap(double x);
float Turn(float x) { return Wrap(x); }
}
CPP
cat > src/a/UsesHeader.cpp <<'CPP'
#include "a/Declares.h"
namespace SLV { int Use() { return 1; } }
CPP
cat > src/a/Declares.h <<'CPP'
namespace SLV { int Count(double x); }
CPP
cat > src/a/Shared.h <<'CPP'
namespace SLV { struct Box { int Count() const; }; }
CPP
cat > src/a/Member.cpp <<'CPP'
#include "a/Shared.h"
namespace SLV { int Size(const Box& b) { return b.Count(); } }
CPP
cat > src/a/Plain.cpp <<'CPP'
/* Wrap( */ namespace SLV { const char* Name() { return "Entry kLimit"; } }
CPP
sources="src/a/Local.cpp src/a/CallsWrap.cpp src/a/UsesHeader.cpp src/a/Member.cpp src/a/Plain.cpp"
plan=$(awk -f "$awk_script" -v batch=8 -v alone="" pass=1 $sources pass=2 $sources src/a/Declares.h src/a/Shared.h)
batch_of() { echo "$plan" | awk -v f="$1" '$1 == "B" && $3 == f { print $2 }'; }
fail=0
check() {  # <description> <command>...
  local what=$1
  shift
  "$@" || { echo "FAILED: $what"; fail=1; }
}
local_batch=$(batch_of src/a/Local.cpp)
check "a call to a same-named function stays apart" [ "$local_batch" != "$(batch_of src/a/CallsWrap.cpp)" ]
check "a header declaring a same-named function keeps its includer apart" \
  [ "$local_batch" != "$(batch_of src/a/UsesHeader.cpp)" ]
check "a member of the same name joins" [ "$local_batch" = "$(batch_of src/a/Member.cpp)" ]
check "names in comments and strings join" [ "$local_batch" = "$(batch_of src/a/Plain.cpp)" ]
check "the macro is undefined after its source" grep -qx "U src/a/Local.cpp SLV_LOCAL_MACRO" <<< "$plan"
plan=$(awk -f "$awk_script" -v batch=8 -v alone="Plain.cpp" pass=1 $sources pass=2 $sources)
check "a listed source keeps its own unit" grep -qx "A src/a/Plain.cpp" <<< "$plan"
if [ $fail -ne 0 ]; then echo "$plan"; exit 1; fi
echo "unity batches: all cases passed"
