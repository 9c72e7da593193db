#!/usr/bin/env bash
# Builds the client alone (not the tests or benchmarks) and runs it on the
# embedded simulated servers.
#   scripts/run.sh [vesk-hall arguments...]     (scripts/run.sh --help lists them)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# The build's lines and ours go to stderr: stdout is the client's alone, for
# the driver's answers.
"$root/scripts/build.sh" --target vesk-hall >&2
echo "== running build/app/vesk-hall $*" >&2
exec "$root/build/app/vesk-hall" "$@"
