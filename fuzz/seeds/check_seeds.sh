#!/usr/bin/env bash
# Fails when the committed seeds in fuzz/corpus/ are not what the generator
# makes from this tree (scripts/fuzz-seeds.sh rewrites them). Inputs kept
# from found faults (regress-*) are not the generator's and are left out.
#   check_seeds.sh MAKE_FUZZ_SEEDS SOURCE_DIR
set -euo pipefail
gen="$1"
src="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$gen" "$src" "$out" >/dev/null
if ! diff -r -q --exclude='regress-*' --exclude=README.md "$out" "$src/fuzz/corpus" >"$out.diff" 2>&1; then
  sed -e "s|$out|generated|g" -e "s|$src/||g" "$out.diff" | head -40 >&2
  rm -f "$out.diff"
  echo "the committed fuzz seeds are out of date: run scripts/fuzz-seeds.sh and commit fuzz/corpus/" >&2
  exit 1
fi
rm -f "$out.diff"
