#!/usr/bin/env bash
# Benchmarks (native, optimised build): the per-frame work, loading and saving a track of a
# million nodes against reading and writing its bytes, then vantor-track on that track as whole
# processes (time and peak memory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native --target vantor_bench vantor-track
build/native/bench/vantor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
bash tools/track-tool-bench.sh build/native/tools/vantor-track/vantor-track 5
