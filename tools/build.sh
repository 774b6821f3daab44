#!/usr/bin/env bash
# The main job: set up, build Vantor.asi (with its settings file and the track tool) into dist/,
# then run the demo: the tool used in the stand-in host under wine on a virtual display, with
# screenshots of what it showed.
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

# The demo: the stand-in host loads the library from a folder laid out like the game's, with a
# player's bindings (tests/e2e/Vantor.ini), and the scenario tests/e2e/scenarios/demo.txt flies
# the camera, records and plays a short track and opens every tab; a second run shows the
# overlay at UIScale 2. Their screenshots are gathered in build/demo.
source tools/standin-lib.sh
STANDIN_LIBRARY="$root/dist/Vantor.asi"
demo="$root/build/demo"
rm -rf "$demo" && mkdir -p "$demo"
demo_run() {
  local name="$1" screen="$2" scenario="$3"
  shift 3
  standin_folder "$demo/$name" tests/e2e/Vantor.ini "$@"
  standin_run "$demo/$name" "$screen" --scenario "scenarios/$scenario.txt" \
    || { tail -n 20 "$demo/$name/standin.log" >&2; echo "demo: the $name run failed (see $demo/$name)" >&2; exit 1; }
}
demo_run run 1280x1024 demo
demo_run run-scale2 1600x900 scale2 UIScale=2.0
cp "$demo"/run/shots/demo-*.png "$demo/"
cp "$demo/run-scale2/shots/scale2-camera.png" "$demo/demo-scale2.png"

report="$demo/run/report.txt"
value() { awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }' "$report"; }
[ "$(value library.loaded)" = 1 ] && [ "$(value detours.live)" = 1 ] \
  || { echo "run: the library did not come up in the stand-in host (see $demo/run)" >&2; exit 1; }
echo "run: Vantor.asi loaded in the stand-in host; code patches $(value code.skipJump) /" \
     "$(value code.nullSite) / $(value code.gateSite); detours live after" \
     "$(value detours.liveAfterMs) ms; $(value frames.counted) frames, camera function called" \
     "$(value camera.callsCounted) times"
echo "demo: screenshots in build/demo/:"
echo "  demo-game.png                        the game before the tool is used"
echo "  demo-flight-1..3.png                 the free camera flown with the keys"
echo "  demo-track-1..2.png                  a recorded track playing"
echo "  demo-camera.png, demo-tracks.png, demo-visuals.png, demo-materials.png, demo-misc.png,"
echo "  demo-about.png                       each tab of the overlay (UIScale 1)"
echo "  demo-scale2.png                      the overlay at UIScale 2"
