#!/usr/bin/env bash
# The main job: set up, build what ships into dist/ (Vantor.asi with its symbols and settings
# file, the track tool for Windows and for Linux), then run the demo: the tool used in the
# stand-in host under wine on a virtual display, with screenshots of what it showed. Only what
# ships and what the demo runs is built; tools/test.sh builds the rest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
start=$SECONDS
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Vantor vantor-track vantor_standin
cmake --preset native >/dev/null
cmake --build --preset native --target vantor-track

rm -rf dist && mkdir -p dist
cp build/windows/Vantor.asi build/windows/Vantor.debug Vantor.ini dist/
# The track tools without their symbols: players need none.
i686-w64-mingw32-strip -o dist/vantor-track.exe build/windows/tools/vantor-track/vantor-track.exe
strip -o dist/vantor-track build/native/tools/vantor-track/vantor-track
bash tools/check-library.sh dist/Vantor.asi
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
# The three code patches as the tool must leave them: the skip jump made unconditional with its
# displacement kept, and two calls into the library (the first followed by a NOP).
skip=$(value code.skipJump) null=$(value code.nullSite) gate=$(value code.gateSite)
expected="as expected"
[ "$skip" = "EB${skip#??}" ] && [ "${skip#??}" = "$(value code.skipJump.original | cut -c3-)" ] &&
  [ "${null:0:2}" = E8 ] && [ "${null: -2}" = 90 ] && [ "$(value nullSite.targetInLibrary)" = 1 ] &&
  [ "${gate:0:2}" = E8 ] && [ "$(value gateSite.targetInLibrary)" = 1 ] ||
  expected="NOT as expected (a skip jump EB with its displacement kept, then two calls E8 into the library)"
echo "run: Vantor.asi loaded in the stand-in host; code patches $skip / $null / $gate:" \
     "$expected; detours live after $(value detours.liveAfterMs) ms; $(value frames.counted)" \
     "frames, camera function called $(value camera.callsCounted) times"
[ "$expected" = "as expected" ] || exit 1
echo "demo: screenshots in build/demo/:"
echo "  demo-game.png                        the game before the tool is used"
echo "  demo-flight-1..3.png                 the free camera flown with the keys"
echo "  demo-track-1..2.png                  a recorded track playing"
echo "  demo-camera.png, demo-tracks.png, demo-visuals.png, demo-materials.png, demo-misc.png,"
echo "  demo-about.png                       each tab of the overlay (UIScale 1)"
echo "  demo-scale2.png                      the overlay at UIScale 2"
echo "build: done in $((SECONDS - start)) s"
