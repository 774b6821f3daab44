#!/usr/bin/env bash
# End-to-end: runs the stand-in host with Vantor.asi under wine on a virtual display: with a
# wrong entry point, with the right one, with the device created after the library loaded, and
# the scenario files of tests/e2e/scenarios (one of them must fail); then checks what the
# stand-in reported and the screenshots it wrote. The run folder is laid out like the game's: the
# shipped Vantor.ini beside the library (its hotkeys bound) and a scripts folder.
# Expects both builds (native and windows) to be there; tools/test.sh makes them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if ! command -v wine >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "e2e: SKIPPED - wine or xvfb-run is not installed (tools/setup.sh installs both)"
  exit 0
fi
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  echo "e2e: SKIPPED - this machine cannot run 32-bit programs (tools/setup.sh registers an emulator)"
  exit 0
fi

standin=build/windows/standin/vantor_standin.exe
library=build/windows/Vantor.asi
checker=build/native/tests/vantor_e2e_check
for f in "$standin" "$library" "$checker"; do
  [ -f "$f" ] || { echo "e2e: missing $f (build both presets first)" >&2; exit 1; }
done

run="$root/build/e2e"
rm -rf "$run" && mkdir -p "$run/scenarios" "$run/scripts"
cp "$standin" "$library" Vantor.ini "$run/"
cp tests/e2e/scenarios/*.txt "$run/scenarios/"
limit="${VANTOR_E2E_TIMEOUT:-900}"

# One stand-in run in the run folder, where it finds Vantor.asi beside itself. The expected exit
# status comes first.
standin_run() {
  local expected="$1" name="$2"; shift 2
  local start=$SECONDS status=0
  (cd "$run" && timeout "$limit" xvfb-run -a -s "-screen 0 1280x1024x24" \
      bash "$root/tools/wine-run.sh" ./vantor_standin.exe --report "$name.txt" "$@") \
      >"$run/$name.log" 2>&1 || status=$?
  echo "e2e: $name run took $((SECONDS - start)) s (exit status $status)"
  if [ "$status" = 124 ]; then
    echo "e2e: FAILED - wine did not finish within $limit s; see $run/$name.log" >&2
    exit 1
  fi
  if [ ! -s "$run/$name.txt" ]; then
    echo "e2e: FAILED - the stand-in wrote no report; see $run/$name.log" >&2
    tail -n 20 "$run/$name.log" >&2 || true
    exit 1
  fi
  if [ "$status" != "$expected" ]; then
    echo "e2e: FAILED - $name ended with status $status, not $expected; see $run/$name.log" >&2
    tail -n 5 "$run/$name.log" >&2 || true
    exit 1
  fi
}

standin_run 0 wrong-entry --wrong-entry --frames 20
standin_run 0 right-entry --frames 60 --reset-at 30 --press Q@10 --screenshot 59:shots/right-entry.png
standin_run 0 device-later --frames 30 --device-after-ms 1500
standin_run 0 game --scenario scenarios/game.txt
standin_run 0 overlay --scenario scenarios/overlay.txt
standin_run 1 failing --scenario scenarios/failing.txt
grep -q "scenarios/failing.txt:5: expectation failed" "$run/failing.log" \
  || { echo "e2e: FAILED - the failing scenario did not name its file and line" >&2; exit 1; }

VANTOR_E2E_DIR="$run" "$checker"
