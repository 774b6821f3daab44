#!/usr/bin/env bash
# End-to-end: runs the stand-in host with Vantor.asi under wine on a virtual display: with a
# wrong entry point, with the right one, with the device created after the library loaded, and
# the scenario files of tests/e2e/scenarios (one of them must fail); then checks what the
# stand-in reported and the screenshots it wrote. Each run has a folder of its own under
# build/e2e, laid out like the game's: a Vantor.ini beside the library (the shipped one, or the
# player's bindings of tests/e2e/Vantor.ini) and a scripts folder.
# A run with a connected controller shows it is polled every frame (an absent one only a few
# times a second). Expects both builds (native and windows) to be there; tools/test.sh makes them.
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

checker=build/native/tests/vantor_e2e_check
for f in build/windows/standin/vantor_standin.exe build/windows/Vantor.asi "$checker" \
  build/native/tools/vantor-track/vantor-track; do
  [ -f "$f" ] || { echo "e2e: missing $f (build both presets first)" >&2; exit 1; }
done

source tools/standin-lib.sh
run="$root/build/e2e"
rm -rf "$run" && mkdir -p "$run/shots"
shipped="$root/Vantor.ini"
player="$root/tests/e2e/Vantor.ini"

# One stand-in run in a folder of its own: expected exit status, name, settings file and the
# keys to change in it (KEY=VALUE, up to "--"), then the stand-in's options. Its report goes to
# NAME.txt and its screenshots to shots/, for the checker.
e2e_run() {
  local expected="$1" name="$2" settings="$3"
  shift 3
  local keys=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do keys+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  local dir="$run/${E2E_FOLDER:-$name}" start=$SECONDS status=0 screen=1280x1024
  # The UIScale 2 run draws a picture of 1600 x 900.
  [ "$name" = scale2 ] && screen=1600x900
  standin_folder "$dir" "$settings" "${keys[@]}"
  # A track file the run loads, when E2E_TRACK names one.
  if [ -n "${E2E_TRACK:-}" ]; then
    mkdir -p "$dir/scripts/Vantor/Tracks" && cp "$E2E_TRACK" "$dir/scripts/Vantor/Tracks/"
  fi
  standin_run "$dir" "$screen" "$@" || status=$?
  echo "e2e: $name run took $((SECONDS - start)) s (exit status $status)"
  cp "$dir/standin.log" "$run/$name.log"
  if [ "$status" = 124 ]; then
    echo "e2e: FAILED - wine did not finish within ${VANTOR_E2E_TIMEOUT:-900} s; see $run/$name.log" >&2
    exit 1
  fi
  if [ ! -s "$dir/report.txt" ]; then
    echo "e2e: FAILED - the stand-in wrote no report; see $run/$name.log" >&2
    tail -n 20 "$run/$name.log" >&2 || true
    exit 1
  fi
  cp "$dir/report.txt" "$run/$name.txt"
  if [ -d "$dir/shots" ]; then cp "$dir"/shots/*.png "$run/shots/"; fi
  if [ "$status" != "$expected" ]; then
    echo "e2e: FAILED - $name ended with status $status, not $expected; see $run/$name.log" >&2
    tail -n 5 "$run/$name.log" >&2 || true
    exit 1
  fi
}

# The start-up: refused with a wrong entry point; with the right one, with the device made
# before and after the library loaded. Then the game alone, and the tool through the shipped
# hotkeys.
e2e_run 0 wrong-entry "$shipped" -- --wrong-entry --frames 20
e2e_run 0 right-entry "$shipped" -- --frames 60 --reset-at 30 --press Q@10 \
  --screenshot 59:shots/right-entry.png
# Two spoilt lines of the settings file, which the start-up log must name.
e2e_run 0 device-later "$shipped" ToggleHUD=Ende MoveSpeed=fast -- --frames 30 --device-after-ms 1500
e2e_run 0 controller "$shipped" -- --frames 30 --controller connected
e2e_run 0 game "$shipped" -- --scenario scenarios/game.txt
# The game installed under a folder whose name the system code page cannot spell: the settings
# beside the library are found all the same (the shipped hotkeys drive the scenario).
E2E_FOLDER="Игра 游戏" e2e_run 0 overlay "$shipped" -- --scenario scenarios/overlay.txt
# The tool as a player uses it, with a player's own bindings (tests/e2e/Vantor.ini).
for scenario in tabs flying modes track motion materials misc path timeline frames; do
  e2e_run 0 "$scenario" "$player" -- --scenario "scenarios/$scenario.txt"
done
e2e_run 0 scale2 "$player" UIScale=2.0 -- --scenario scenarios/scale2.txt
# Auto-focus on the car, switched on in the settings file.
e2e_run 0 focus "$player" FocusOnCar=1 -- --scenario scenarios/focus.txt
# Focus values on a track's nodes, pulled from one node's to the other's during playback.
e2e_run 0 focusnodes "$player" -- --scenario scenarios/focusnodes.txt
# The demo of tools/build.sh, so that it keeps working.
e2e_run 0 demo "$player" -- --scenario scenarios/demo.txt
e2e_run 1 failing "$shipped" -- --scenario scenarios/failing.txt
grep -q "scenarios/failing.txt:5: expectation failed" "$run/failing.log" \
  || { echo "e2e: FAILED - the failing scenario did not name its file and line" >&2; exit 1; }

# A take rendered at 30 fps from a loaded track of 3 s, with the game's frame time 1/20, 1/60 and
# 1/144 s: 91 pictures each time, and each camera sheet the bytes of vantor-track export's. The
# checker compares each run's pictures and logged frames (take.txt) with vantor-track sample and
# with the other runs'.
tool="$root/build/native/tools/vantor-track/vantor-track"
"$tool" from-json tests/e2e/take.json "$run/take.bin"
"$tool" export "$run/take.bin" --fps 30 --format csv >"$run/take.csv"
for frameTime in 0.05 0.0166667 0.00694444; do
  E2E_TRACK="$run/take.bin" e2e_run 0 "render-$frameTime" "$player" -- \
    --scenario scenarios/render.txt --frame-time "$frameTime"
  take=("$run/render-$frameTime"/scripts/Vantor/Captures/*/)
  [ "${#take[@]}" = 1 ] && [ "$(find "${take[0]}" -name '*.png' | wc -l)" = 91 ] &&
    [ -f "${take[0]}/000090.png" ] ||
    { echo "e2e: FAILED - render-$frameTime did not save pictures 000000 to 000090" >&2; exit 1; }
  cmp -s "${take[0]}/camera.csv" "$run/take.csv" ||
    { echo "e2e: FAILED - render-$frameTime's camera.csv is not vantor-track export's" >&2; exit 1; }
done

# The motion run's steps frame by frame, as a picture (docs/motion-speed.png is one).
python3 tools/plot-steps.py "$run/motion" "$run/shots/motion-speed.png"

# The timeline's views are checked against the native track tool's poses of the saved track.
VANTOR_E2E_DIR="$run" VANTOR_TRACK_TOOL="$root/build/native/tools/vantor-track/vantor-track" "$checker"
