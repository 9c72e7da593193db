#!/usr/bin/env bash
# Builds and runs every test, ending with ctest's summary.
#   scripts/test.sh [--asan] [ctest arguments...]   (e.g. scripts/test.sh -L engine)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
preset=default
build_args=()
if [ "${1:-}" = "--asan" ]; then
  # Only what the tests run: the sanitizers change no other program's check.
  preset=asan; build_args=(--asan --target vesk_tests); shift
fi
"$root/scripts/build.sh" "${build_args[@]}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "== testing ($preset preset)"
ctest --preset "$preset" --progress -j "$(nproc)" "$@"
