#!/usr/bin/env bash
# The main job: set up, build Vantor.asi (with its settings file and the track tool) into dist/,
# then run it in the stand-in host under wine on a virtual display and show what it did there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows

mkdir -p dist
cp build/windows/Vantor.asi Vantor.ini dist/
cp build/windows/tools/vantor-track/vantor-track.exe dist/ 2>/dev/null || true
echo "build: dist/ holds $(cd dist && echo *)"

# The stand-in host loads the library from its own folder, as the game's loader would; the
# overlay's files go to scripts\Vantor under the current folder, as in the game's. After 120
# frames of the game alone, the overlay scenario uses the tool through its hotkeys.
run="$root/build/run"
rm -rf "$run" && mkdir -p "$run/scripts"
cp build/windows/standin/vantor_standin.exe dist/Vantor.asi dist/Vantor.ini \
    tests/e2e/scenarios/overlay.txt "$run/"
(cd "$run" && xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash "$root/tools/wine-run.sh" ./vantor_standin.exe --frames 120 --report report.txt \
    --screenshot 119:shots/game.png --scenario overlay.txt) \
    >"$run/standin.log" 2>&1 || { tail -n 20 "$run/standin.log" >&2; exit 1; }

value() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$run/report.txt"; }
[ "$(value library.loaded)" = 1 ] && [ "$(value detours.live)" = 1 ] \
  || { echo "run: the library did not come up in the stand-in host (see $run)" >&2; exit 1; }
echo "run: Vantor.asi loaded in the stand-in host; code patches $(value code.skipJump) /" \
     "$(value code.nullSite) / $(value code.gateSite); detours live after" \
     "$(value detours.liveAfterMs) ms; $(value frames.counted) frames, camera function called" \
     "$(value camera.callsCounted) times; report in build/run/report.txt"
echo "run: the game's picture at the last frame: build/run/shots/game.png"
echo "run: the overlay, shown with its hotkey: build/run/shots/overlay-camera.png (CAMERA tab)," \
     "build/run/shots/overlay-tracks.png (TRACKS tab, three nodes recorded with F5)"
