#!/usr/bin/env bash
# Builds the client and runs it on the embedded simulated servers.
#   scripts/run.sh [vesk-hall arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/build.sh" >/dev/null
exec "$root/build/app/vesk-hall" "$@"
