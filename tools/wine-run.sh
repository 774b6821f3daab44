#!/usr/bin/env bash
# Runs a Windows program under wine, headless and quiet, in the project's own wine prefix, and
# returns its exit status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$WINEPREFIX")"
status=0
wine "$@" || status=$?
wineserver -w || true
exit "$status"
