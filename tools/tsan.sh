#!/usr/bin/env bash
# What the window thread and the rendering thread share (the hotkey hand-off, the overlay's input
# against frames and resets, another device's calls against the game's frames), built and run
# under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan --target vantor_tests -j2
# halt_on_error makes a reported race fail the run, not only print.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  build/native-tsan/tests/vantor_tests --gtest_filter='HotkeyHandOff*:OverlayInputThreads*:DeviceFrames.AnotherDevice*'
