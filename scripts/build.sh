#!/usr/bin/env bash
# Installs what is missing, configures and builds.
#   scripts/build.sh [--asan] [--fuzz]   -> build/ (build-asan/ with --asan)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/install-deps.sh"

dir=build
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for a in "$@"; do
  case "$a" in
    --asan) dir=build-asan; args+=(-DVESK_SANITIZE=ON -DVESK_BUILD_BENCH=OFF) ;;
    --fuzz) dir=build-fuzz; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVESK_BUILD_FUZZ=ON -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF) ;;
    *) echo "unknown option $a" >&2; exit 2 ;;
  esac
done
jobs="$(nproc)"
cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$dir" -j "$jobs"
echo "$dir"
