#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# for a bounded time, starting from its seeds in fuzz/corpus/<target>/.
#   scripts/fuzz.sh [seconds per target]
# The time per target is the argument, else VESK_FUZZ_SECONDS, else 60.
# CMAKE_BUILD_PARALLEL_LEVEL (default: every core) sets the build's jobs and
# how many targets fuzz at once; each target gets its whole time either way.
# Exits non-zero when a target crashes or a sanitizer reports.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-${VESK_FUZZ_SECONDS:-60}}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: seconds per target must be a whole number above 0, not \"$seconds\"" >&2
  exit 2
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
"$root/scripts/install-deps.sh"

dir=build-fuzz
config=()
if [ "${CI:-}" = "true" ]; then config+=(-DVESK_WERROR=ON); fi
cmake --preset fuzz "${config[@]}" >/dev/null
targets=$(cmake --build "$dir" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
if [ -z "$targets" ]; then
  echo "no fuzz targets" >&2
  exit 1
fi
# Only the fuzz targets and what they link: the rest of the tree is not needed here.
cmake --build "$dir" -j "$jobs" --target $targets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
mkdir -p "$dir/artifacts" "$dir/logs"
# One target's run; its output goes to its log, shown when it ends.
fuzz_one() {
  local t="$1"
  # The committed seeds (fuzz/corpus/<name>/) are copied into a work corpus;
  # the fuzzer adds to the work corpus only, so the seed folders stay as committed.
  local seeds="fuzz/corpus/${t#fuzz_}"
  local corpus="$dir/corpus/$t"
  local nseeds=0
  mkdir -p "$corpus"
  if [ -d "$seeds" ]; then
    cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    nseeds=$(find "$seeds" -type f | wc -l)
  else
    echo "$t: no seed folder $seeds"
  fi
  local ninputs nbytes
  ninputs=$(find "$corpus" -type f | wc -l)
  nbytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  echo "== $t (${seconds}s): starts from $ninputs inputs, $nbytes bytes ($nseeds committed seeds) =="
  if ! "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$t-" "$corpus"; then
    echo "$t: crash or sanitizer report, see $dir/artifacts/; once mended, keep the input as $seeds/regress-<what>"
    return 1
  fi
}

status=0
pids=()
names=()
report() {
  local t="$1" pid="$2"
  if ! wait "$pid"; then status=1; fi
  cat "$dir/logs/$t.log"
}
for t in $targets; do
  if [ ${#pids[@]} -ge "$jobs" ]; then
    report "${names[0]}" "${pids[0]}"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
  fuzz_one "$t" >"$dir/logs/$t.log" 2>&1 &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  report "${names[$i]}" "${pids[$i]}"
done
if [ $status -ne 0 ]; then echo "fuzz: a target failed (its lines above)" >&2; fi
exit $status
