#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# for a bounded time, starting from its seeds in fuzz/corpus/<target>/.
# scripts/fuzz.sh [seconds per target, default 60]
# Exits non-zero when a target crashes or a sanitizer reports.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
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
cmake --build "$dir" -j 8 --target $targets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
status=0
for t in $targets; do
  # The committed seeds (fuzz/corpus/<name>/) are copied into a work corpus;
  # the fuzzer adds to the work corpus only, so the seed folders stay as committed.
  seeds="fuzz/corpus/${t#fuzz_}"
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus" "$dir/artifacts"
  if [ -d "$seeds" ]; then
    cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
    nseeds=$(find "$seeds" -type f | wc -l)
  else
    echo "$t: no seed folder $seeds" >&2
    nseeds=0
  fi
  ninputs=$(find "$corpus" -type f | wc -l)
  nbytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
  echo "== $t (${seconds}s): starts from $ninputs inputs, $nbytes bytes ($nseeds committed seeds) =="
  if ! "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$t-" "$corpus"; then
    echo "$t: crash or sanitizer report, see $dir/artifacts/; once mended, keep the input as $seeds/regress-<what>" >&2
    status=1
  fi
done
exit $status
