#!/usr/bin/env bash
# Builds and runs every test. scripts/test.sh [--asan] [ctest args...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
dir=build
build_args=()
if [ "${1:-}" = "--asan" ]; then
  dir=build-asan; build_args=(--asan); shift
fi
log="$(mktemp)"
if ! "$root/scripts/build.sh" "${build_args[@]}" >"$log" 2>&1; then
  tail -n 80 "$log"; rm -f "$log"; echo "build failed" >&2; exit 1
fi
rm -f "$log"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@"
