#!/usr/bin/env bash
# Runs one test with a home of its own: a fresh HOME with its XDG folders,
# no data folder from the caller's environment, and afterwards a check that
# the test left nothing in the data folder the client would use there. A test
# that writes where a user's settings, accounts and secret key live fails,
# whatever it asserted.
#   own_home.sh COMMAND [ARGS...]
set -uo pipefail
home="$(mktemp -d "${TMPDIR:-/tmp}/vesk-test-home.XXXXXX")" || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/.local/share"
export XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache"
export XDG_STATE_HOME="$home/.local/state"
unset VESK_DATA_DIR VESK_FONT
"$@"
rc=$?
data="$XDG_DATA_HOME/vesk-hall"
if [ -e "$data" ] && [ -n "$(find "$data" -mindepth 1 -print -quit 2>/dev/null)" ]; then
  echo "own_home.sh: the test wrote to the user's data folder ($data):" >&2
  find "$data" -mindepth 1 | sed "s|^$home|  ~|" | head -20 >&2
  exit 1
fi
exit $rc
