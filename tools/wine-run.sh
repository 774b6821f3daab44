#!/usr/bin/env bash
# Runs a Windows program under wine, headless and quiet, in the project's own wine prefix, and
# returns its exit status. The first run creates the prefix (about 20 s under the emulator).
# VANTOR_WINE_TIMEOUT (seconds, default 600) bounds the run so a hang fails instead of blocking.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$root/build/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
mkdir -p "$(dirname "$WINEPREFIX")"

# Faults raised under the user-mode emulator carry no trap number; the shim restores it so wine
# raises access violations rather than illegal-instruction exceptions. Harmless on real hardware.
# wine starts 64-bit helpers too (the wineserver wrapper script), so the preload path goes through
# $LIB and the 64-bit side finds an empty library instead of a loader warning.
shim_src="$root/tools/wine/TrapNumberShim.c"
shim_dir="$root/build/wine-shim"
shim="$shim_dir/lib/i386-linux-gnu/trapnumber.so"
if [ ! -f "$shim" ] || [ "$shim_src" -nt "$shim" ]; then
  mkdir -p "$(dirname "$shim")" "$shim_dir/lib/x86_64-linux-gnu"
  clang --target=i686-linux-gnu -O2 -fPIC -ffreestanding -fno-stack-protector \
    -c "$shim_src" -o "$shim.o"
  ld -m elf_i386 -shared -o "$shim" "$shim.o" /lib/i386-linux-gnu/libc.so.6
  rm -f "$shim.o"
  cc -shared -o "$shim_dir/lib/x86_64-linux-gnu/trapnumber.so" -x c /dev/null
fi
loader=/usr/lib/wine/wine
[ -x "$loader" ] || loader=$(command -v wine)

status=0
timeout -k 10 "${VANTOR_WINE_TIMEOUT:-600}" env LD_PRELOAD="$shim_dir/\$LIB/trapnumber.so" "$loader" "$@" || status=$?
if [ "$status" = 124 ] || [ "$status" = 137 ]; then
  echo "wine-run: $1 did not finish within ${VANTOR_WINE_TIMEOUT:-600} s" >&2
  wineserver -k || true
fi
wineserver -w || true
exit "$status"
