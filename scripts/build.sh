#!/usr/bin/env bash
# Installs what is missing, configures and builds, showing Ninja's progress.
#   scripts/build.sh [--asan|--fuzz|--release] [--target TARGET]...
# Presets (CMakePresets.json): default -> build/, asan -> build-asan/,
# fuzz -> build-fuzz/, release -> build-release/. With CI=true warnings are
# errors. CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/install-deps.sh"

preset=default
targets=()
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --asan) preset=asan ;;
    --fuzz) preset=fuzz ;;
    --release) preset=release ;;
    --target)
      if [ $# -lt 2 ]; then echo "--target needs a target" >&2; exit 2; fi
      targets+=(--target "$2"); names+=("$2"); shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
config=()
if [ "${CI:-}" = "true" ]; then config+=(-DVESK_WERROR=ON); fi

dir=build
if [ "$preset" != default ]; then dir="build-$preset"; fi
first=""
if [ ! -f "$dir/build.ninja" ]; then first=" (a first build takes minutes)"; fi
echo "== configuring $dir/ ($preset preset)"
# Configure's own chatter is noise once it works; its errors still show.
cmake --preset "$preset" "${config[@]}" >/dev/null
what="everything"
if [ ${#names[@]} -gt 0 ]; then what="${names[*]}"; fi
echo "== building $what$first"
cmake --build --preset "$preset" "${targets[@]}"
