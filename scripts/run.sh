#!/usr/bin/env bash
# Builds the client and runs it on the embedded simulated servers.
#   scripts/run.sh [vesk-hall arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
log="$(mktemp)"
if ! "$root/scripts/build.sh" >"$log" 2>&1; then
  tail -n 80 "$log"; rm -f "$log"; echo "build failed" >&2; exit 1
fi
rm -f "$log"
exec "$root/build/app/vesk-hall" "$@"
