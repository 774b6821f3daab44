#!/usr/bin/env bash
# The native unit tests and the track tool's checks, built and run under AddressSanitizer and
# UndefinedBehaviorSanitizer. Every finding stops the run (no recovery).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan --target vantor_tests vantor-track -j2
# The tests map the host's range at 0x401000-0xB80000, below the shadow memory of x86-64.
ASAN_OPTIONS="detect_leaks=1 strict_string_checks=1 detect_stack_use_after_return=1 check_initialization_order=1 ${ASAN_OPTIONS:-}" \
UBSAN_OPTIONS="print_stacktrace=1 ${UBSAN_OPTIONS:-}" \
  ctest --test-dir build/native-asan --output-on-failure
