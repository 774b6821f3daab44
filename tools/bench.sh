#!/usr/bin/env bash
# Benchmarks of the per-frame work (native, optimised build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native --target vantor_bench
build/native/bench/vantor_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
