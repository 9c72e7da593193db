#!/usr/bin/env bash
# Builds the client alone (not the tests or benchmarks) and runs it on the
# embedded simulated servers.
#   scripts/run.sh [vesk-hall arguments...]     (scripts/run.sh --help lists them)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/build.sh" --target vesk-hall
echo "== running build/app/vesk-hall $*"
exec "$root/build/app/vesk-hall" "$@"
