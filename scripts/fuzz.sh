#!/usr/bin/env bash
# Builds the libFuzzer targets (build-fuzz/, clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer) and runs every one at once
# for the given number of seconds (default 60), each in a fresh copy of its
# corpus. Prints executions and coverage per target; fails when any target
# finds a crash, a leak, a timeout or a sanitizer report, leaving the
# reproducer in fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
source "$(dirname "$0")/common.sh"
cd "$QUVAX_TOP"

seconds=${1:-60}
shift || true
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

ensure_fuzz_packages

log "fuzz build (clang, sanitizers)"
CC=clang CXX=clang++ configure_and_build build-fuzz -DQUVAX_FUZZ=ON -DQUVAX_WERROR=ON -DQUVAX_BUILD_TESTS=OFF

run=build-fuzz/fuzz-run
artifacts=fuzz/artifacts
rm -rf "$run"
mkdir -p "$run" "$artifacts"
# The targets' data roots on a memory file system where there is one: a run
# writes and deletes a few small files, which a disk's journal makes cost
# as much as the rest of the run. Otherwise they stay inside the run.
temporary="$QUVAX_TOP/$run"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  temporary=$(mktemp -d /dev/shm/quvax-fuzz.XXXXXX)
  trap 'rm -rf "$temporary"' EXIT
fi

declare -a names=()
while IFS=$'\t' read -r name program corpus dict; do
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  names+=("$name")
  work="$run/$name"
  mkdir -p "$work/corpus" "$temporary/$name"
  # The committed seeds and what the target's generator makes now; new
  # inputs land in the copy, never in fuzz/corpus.
  [ -d "$corpus" ] && cp -r "$corpus/." "$work/corpus/"
  "$program" -write_seeds="$work/corpus" >/dev/null
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1 -artifact_prefix="$artifacts/$name-")
  [ -n "$dict" ] && options+=(-dict="$dict")
  (
    export TMPDIR="$temporary/$name"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    status=0
    "$program" "${options[@]}" "$work/corpus" >"$work/log" 2>&1 || status=$?
    echo "$status" >"$work/status"
  ) &
done <build-fuzz/fuzz/targets.tsv

[ ${#names[@]} -gt 0 ] || { echo "no such fuzz target: $*" >&2; exit 2; }
log "fuzzing ${#names[@]} targets for ${seconds} s each, in parallel"
wait

# libFuzzer's closing lines: "#N DONE cov: C ft: F corp: ..." and the
# "stat::" lines of -print_final_stats.
field() { grep -o "$2: [0-9]*" <<<"$1" | head -1 | awk '{print $2}' || true; }
# What a crash, a leak, a timeout, an out-of-memory or a broken rule prints.
reports='ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|==fuzz== rule broken|SUMMARY: '
failed=0
printf '%-22s %12s %10s %12s %10s %8s  %s\n' target executions exec/s coverage features corpus result
for name in "${names[@]}"; do
  work="$run/$name"
  status=$(cat "$work/status" 2>/dev/null || echo 1)
  inited=$(grep -m1 'INITED' "$work/log" || true)
  done_line=$(grep 'DONE' "$work/log" | tail -1 || true)
  executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | awk '{print $2}' | tail -1 || true)
  rate=$(field "$done_line" exec/s)
  cov_start=$(field "$inited" cov)
  cov_end=$(field "$done_line" cov)
  result=clean
  report=$(grep -m1 -E "$reports" "$work/log" || true)
  if [ "$status" != 0 ] || [ -z "$done_line" ] || [ -n "$report" ]; then
    result="FAILED (exit $status): ${report:-no closing line}"
    failed=1
  fi
  coverage="?"
  [ -n "$cov_end" ] && coverage="$cov_end (+$((cov_end - ${cov_start:-0})))"
  printf '%-22s %12s %10s %12s %10s %8s  %s\n' "$name" "${executions:-?}" "${rate:-?}" "$coverage" \
    "$(field "$done_line" ft)" "$(field "$done_line" corp)" "$result"
done

if [ "$failed" != 0 ]; then
  for name in "${names[@]}"; do
    work="$run/$name"
    if [ "$(cat "$work/status" 2>/dev/null || echo 1)" != 0 ] || ! grep -q DONE "$work/log" ||
       grep -qE "$reports" "$work/log"; then
      echo "---- $name: the end of $work/log"
      tail -40 "$work/log"
    fi
  done
  echo "reproducers:"
  ls -1 "$artifacts" 2>/dev/null | sed "s|^|  $artifacts/|"
  exit 1
fi
log "fuzzing clean"
