#!/usr/bin/env bash
# Every test: the folders' include directions, the native unit tests, the same under
# AddressSanitizer and UndefinedBehaviorSanitizer, the thread hand-off under ThreadSanitizer, short
# runs of the fuzz targets, then the Windows build (the library checked as it ships: no exports,
# its version, no symbols), its unit tests and the track tool under wine, saves on a full disk in
# both builds and the stand-in host end to end. Every build makes warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

echo "== layering (the include directions of docs/DESIGN.md)"
python3 tools/check-layers.py

bash tools/setup.sh

echo "== native"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --test-dir build/native --output-on-failure

echo "== native, AddressSanitizer and UndefinedBehaviorSanitizer"
bash tools/asan.sh

echo "== native, ThreadSanitizer (window thread to rendering thread hand-off)"
bash tools/tsan.sh

echo "== fuzz targets, ${VANTOR_FUZZ_SECONDS:-30} s each"
bash tools/fuzz.sh all "${VANTOR_FUZZ_SECONDS:-30}"

echo "== windows (under wine, on a virtual display: some tests need a window)"
cmake --preset windows >/dev/null
cmake --build --preset windows
bash tools/check-library.sh build/windows/Vantor.asi
xvfb-run -a -s "-screen 0 1024x768x24" bash tools/wine-run.sh build/windows/tests/vantor_tests.exe
bash tools/vantor-track/test-vantor-track-wine.sh build/windows/tools/vantor-track/vantor-track.exe

echo "== saves on a full disk (a small tmpfs), native and under wine"
bash tools/full-disk.sh build/native/tests/vantor_tests build/windows/tests/vantor_tests.exe

echo "== end to end (stand-in host under wine)"
bash tools/e2e.sh
