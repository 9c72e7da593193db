#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each one
# for a bounded time. scripts/fuzz.sh [seconds per target, default 60]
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
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus" "$dir/artifacts"
  echo "== $t (${seconds}s) =="
  if ! "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/artifacts/$t-" "$corpus"; then
    echo "$t: crash or sanitizer report, see $dir/artifacts/" >&2
    status=1
  fi
done
exit $status
