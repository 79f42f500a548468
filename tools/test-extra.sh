#!/usr/bin/env bash
# The checks beyond the ordinary test run, each from its own cheap build
# (SLV_CHECK_BUILD: unity engine, -O1, line tables; only the programs run):
#   tsan  a ThreadSanitizer build of the threaded tests listed in tests/tsan.txt
#         (lines: "<test program> <gtest filter>");
#   fuzz  every fuzz target (clang, libFuzzer) side by side, one per core, within
#         one total budget of FUZZ_BUDGET_SECONDS (default 120) of wall time.
# Without an argument both run.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
# The fuzz targets that read whole files or run scripts: few inputs a second.
FUZZ_SLOW_TARGETS=${FUZZ_SLOW_TARGETS:-"fuzz_blueprintfile fuzz_scenefile fuzz_discovery_map fuzz_lua fuzz_lua_api fuzz_world_records fuzz_terrain_records"}
export LIBGL_ALWAYS_SOFTWARE=1
# Any sanitizer report fails the run; only reports from inside third-party libraries are suppressed.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt"
what=${1:-all}

run_tsan()
{
  local targets
  targets=$(grep -v '^#' tests/tsan.txt 2>/dev/null | awk 'NF{print $1}' | sort -u || true)
  [ -n "$targets" ] || return 0
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLV_SANITIZE=thread -DSLV_CHECK_BUILD=ON -DSLV_BUILD_BENCHMARKS=OFF \
    -DSLV_WERROR="${SLV_WERROR:-OFF}" > /dev/null
  local start=$SECONDS
  cmake --build build-tsan -j "$JOBS" --target $targets
  echo "ThreadSanitizer build: $((SECONDS - start)) s"
  # One X server for every line.
  xvfb-run -a -s "-screen 0 1280x800x24" bash tools/test-extra.sh tsan-lines
}

run_tsan_lines()
{
  # The lines run side by side, as many as there are jobs: most of their time
  # is waiting on pools, windows and streams. Each line's output is printed whole.
  local failed=0 prog filter n=0 running=0 pid
  local -a pids=() logs=()
  mkdir -p build-tsan/logs
  while read -r prog filter; do
    [ -z "$prog" ] && continue
    case "$prog" in \#*) continue;; esac
    if [ $running -ge "$JOBS" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    n=$((n + 1))
    logs+=("build-tsan/logs/$n.log")
    (
      echo "== ThreadSanitizer: $prog --gtest_filter=$filter"
      TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan-suppressions.txt" \
        "build-tsan/tests/$prog" --gtest_filter="$filter"
    ) > "build-tsan/logs/$n.log" 2>&1 &
    pids+=($!)
    running=$((running + 1))
  done < tests/tsan.txt
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || failed=1; done
  local log
  for log in "${logs[@]}"; do cat "$log"; done
  [ $failed -eq 0 ] || { echo "ThreadSanitizer run failed"; return 1; }
}

fuzz_one()
{
  local t=$1 seconds=$2
  local corpus=build/fuzz-corpus/$t
  mkdir -p "$corpus"
  # Seeds the engine wrote, kept beside the targets.
  [ -d "fuzz/seeds/$t" ] && cp -n "fuzz/seeds/$t"/* "$corpus"/
  if "build-fuzz/fuzz/$t" -max_total_time="$seconds" -rss_limit_mb=2048 \
       -artifact_prefix=build-fuzz/crashes/"$t"- "$corpus" > "build-fuzz/$t.log" 2>&1; then
    echo "$t: $(tail -1 "build-fuzz/$t.log")"
  else
    tail -50 "build-fuzz/$t.log"
    echo "fuzz target $t failed"
    return 1
  fi
}

run_fuzz()
{
  local targets
  targets=$(grep -oE '[A-Za-z0-9_]+\.cpp' fuzz/sources.cmake 2>/dev/null | sed 's/\.cpp$//' || true)
  [ -n "$targets" ] || return 0
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLV_BUILD_FUZZERS=ON -DSLV_CHECK_BUILD=ON > /dev/null
  local start=$SECONDS
  cmake --build build-fuzz -j "$JOBS" --target $targets
  echo "fuzzing build: $((SECONDS - start)) s"
  mkdir -p build-fuzz/crashes
  # The budget is core-seconds shared by weight: the targets that read whole
  # files run far fewer inputs a second and get a larger share. Each core
  # runs its targets one after another, the longest first onto the least
  # busy core, so the stage still ends within the budget.
  local count parallel budget total=0 t w
  count=$(echo $targets | wc -w)
  parallel=$((JOBS < count ? JOBS : count))
  budget=${FUZZ_BUDGET_SECONDS:-120}
  declare -A weight seconds
  for t in $targets; do
    case " $FUZZ_SLOW_TARGETS " in *" $t "*) w=3 ;; *) w=1 ;; esac
    weight[$t]=$w
    total=$((total + w))
  done
  local -a lane_load lane_list
  for ((i = 0; i < parallel; i++)); do lane_load[i]=0; lane_list[i]=""; done
  for t in $(for t in $targets; do echo "${weight[$t]} $t"; done | sort -rn | awk '{print $2}'); do
    seconds[$t]=$((budget * parallel * weight[$t] / total))
    [ "${seconds[$t]}" -ge 1 ] || seconds[$t]=1
    local best=0
    for ((i = 1; i < parallel; i++)); do
      if [ "${lane_load[i]}" -lt "${lane_load[best]}" ]; then best=$i; fi
    done
    lane_load[best]=$((lane_load[best] + seconds[$t]))
    lane_list[best]="${lane_list[best]} $t"
  done
  echo "== fuzzing $count targets on $parallel cores within $budget s (slow targets weigh 3)"
  local failed=0 pid pids=()
  for ((i = 0; i < parallel; i++)); do
    (
      # Each target gets its share of what is left of the lane's time, so the
      # targets' start-up and seed runs come out of the budget too.
      lane_failed=0 left_weight=0 share=0
      end=$((SECONDS + ${lane_load[i]}))
      for t in ${lane_list[i]}; do left_weight=$((left_weight + weight[$t])); done
      for t in ${lane_list[i]}; do
        share=$(((end - SECONDS) * weight[$t] / left_weight))
        [ "$share" -ge 1 ] || share=1
        left_weight=$((left_weight - weight[$t]))
        fuzz_one "$t" "$share" || lane_failed=1
      done
      exit $lane_failed
    ) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "fuzzing failed"; return 1; }
}

case "$what" in
  tsan) run_tsan ;;
  tsan-lines) run_tsan_lines ;;
  fuzz) run_fuzz ;;
  all) run_tsan; run_fuzz ;;
  *) echo "usage: $0 [tsan|fuzz]"; exit 2 ;;
esac
