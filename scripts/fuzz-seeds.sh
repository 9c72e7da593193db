#!/usr/bin/env bash
# Rewrites the generated seeds of the fuzz targets in fuzz/corpus/ from res/,
# the tests' packet builder and the simulated web API. Inputs that found
# faults (fuzz/corpus/*/regress-*) are kept as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
dir=build
[ -d "$dir" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target make_fuzz_seeds
# Made aside first: a generator that fails leaves the committed seeds alone.
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$dir/fuzz/seeds/make_fuzz_seeds" "$root" "$out"
find fuzz/corpus -mindepth 2 -type f ! -name 'regress-*' -delete 2>/dev/null || true
cp -r "$out"/. fuzz/corpus/
