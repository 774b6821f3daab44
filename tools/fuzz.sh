#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs one target, or each, for a given time.
#   tools/fuzz.sh settings|track-file|track-json|all SECONDS
# A target starts from its seed corpus (fuzz/corpus/TARGET) and the inputs kept as regressions
# (fuzz/regressions/TARGET); the corpus it grows stays in build/fuzz/corpus/TARGET for the next
# run. An input that crashes a reader or breaks a property (fuzz/FuzzChecks.h) is written to
# build/fuzz/artifacts/TARGET/ and the run fails: once fixed, keep the input in
# fuzz/regressions/TARGET, where the unit tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() {
  echo "usage: tools/fuzz.sh settings|track-file|track-json|all SECONDS" >&2
  exit 2
}
[ $# = 2 ] || usage
case "$1" in
  settings | track-file | track-json) targets=("$1") ;;
  all) targets=(settings track-file track-json) ;;
  *) usage ;;
esac
[[ "$2" =~ ^[1-9][0-9]*$ ]] || usage

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target vantor_fuzz -j2

failed=0
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t
  artifacts=build/fuzz/artifacts/$t
  log=build/fuzz/$t.log
  mkdir -p "$work" "$artifacts"
  corpora=("$work" "fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && corpora+=("fuzz/regressions/$t")
  echo "== fuzz $t, $2 s (log: $log)"
  if build/fuzz/fuzz/vantor_fuzz_$t -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 \
       -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
       "${corpora[@]}" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log" \
      | sed 's/^stat::/   /'
    echo "   corpus: $(ls "$work" | wc -l) inputs in $work"
  else
    tail -n 40 "$log" >&2
    echo "fuzz: $t found a fault; the input is in $artifacts/" >&2
    failed=1
  fi
done
exit "$failed"
