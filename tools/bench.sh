#!/usr/bin/env bash
# Benchmarks (native, optimised build): the per-frame work, the camera math beside the scalar code
# it replaced, the overlay's frames beside Dear ImGui's demo window, loading and saving a track of
# a million nodes against reading and writing its bytes, ending with a summary of the aims; then
# vantor-track on that track as whole processes (time and peak memory); then, when the Windows
# build is there, the stand-in game's frames under wine without the tool and with the overlay
# hidden and shown (tools/standin-frames.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native --target vantor_bench vantor-track
build/native/bench/vantor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
bash tools/track-tool-bench.sh build/native/tools/vantor-track/vantor-track 5
if [ -f build/windows/build.ninja ]; then
  cmake --build --preset windows --target vantor_standin Vantor
  bash tools/standin-frames.sh
else
  echo "bench: the stand-in's frame times need the windows build (cmake --preset windows, then"
  echo "cmake --build --preset windows); skipped"
fi
