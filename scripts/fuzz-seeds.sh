#!/usr/bin/env bash
# Rewrites the generated seeds of the fuzz targets in fuzz/corpus/ from res/,
# the tests' packet builder and the simulated web API. Inputs that found
# faults (fuzz/corpus/*/regress-*) are kept as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
dir=build
[ -d "$dir" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j 4 --target make_fuzz_seeds
find fuzz/corpus -type f ! -name 'regress-*' ! -name 'README.md' -delete 2>/dev/null || true
"$dir/fuzz/seeds/make_fuzz_seeds" "$root" fuzz/corpus
