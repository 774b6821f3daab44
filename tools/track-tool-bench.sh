#!/usr/bin/env bash
# vantor-track as a user runs it, on a track of a million nodes (a 48 MB file): wall time
# (median of the runs) and peak memory of show, to-json and from-json, and a check that the
# file -> JSON -> file round trip gives the same bytes.
#   tools/track-tool-bench.sh [TOOL] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=$(realpath "${1:-$root/build/native/tools/vantor-track/vantor-track}")
runs=${2:-5}
[ -x /usr/bin/time ] || bash "$root/tools/setup.sh" # peak memory comes from GNU time
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The track: positions of a long flight, orientations, fields of view, times and speeds with
# all their digits, as a recorded track has them. A Park-Miller generator keeps every awk exact.
awk 'BEGIN {
  x = 2024; n = 1000000
  printf "{\"mode\": 0, \"nodes\": [\n"
  for (k = 1; k <= n; k++) {
    for (f = 0; f < 10; f++) { x = (x * 16807) % 2147483647; r[f] = x / 2147483647 }
    printf "  {\"number\": %d, \"position\": [%.9g, %.9g, %.9g], \"orientation\": [%.9g, %.9g, %.9g, %.9g], \"fieldOfView\": %.9g, \"time\": %.9g, \"speed\": %.9g}%s\n",
      k, 6000 * r[0] - 3000, 6000 * r[1] - 3000, 400 * r[2], 2 * r[3] - 1, 2 * r[4] - 1, 2 * r[5] - 1, 2 * r[6] - 1,
      20 + 70 * r[7], 4 * r[8], 2 * r[9], k < n ? "," : ""
  }
  printf "]}\n"
}' >generated.json
"$tool" from-json generated.json track.bin
"$tool" to-json track.bin >track.json
size=$(stat -c %s track.bin)

# measure NAME OUTPUT COMMAND...: prints the median wall time and the largest peak memory.
measure() {
  local name=$1 output=$2; shift 2
  local times=() peak=0
  for ((r = 0; r < runs; r++)); do
    local start=$EPOCHREALTIME
    /usr/bin/time -f %M -o rss.txt "$tool" "$@" >"$output"
    local end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
    local kb
    kb=$(tail -n 1 rss.txt)
    ((kb > peak)) && peak=$kb
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")
  awk -v name="$name" -v t="$median" -v kb="$peak" -v size="$size" \
    'BEGIN { printf "%-34s %8.3f s %8.1f MB  (%.2f x the track file)\n", name, t, kb / 1024, kb * 1024 / size }' 
}

echo "vantor-track on $(basename "$tool"): $size bytes, $(stat -c %s track.json) bytes of JSON, $runs runs"
measure "show (to /dev/null)" /dev/null show track.bin
measure "to-json (to a file)" out.json to-json track.bin
measure "from-json (to a file)" /dev/null from-json track.json again.bin
cmp track.bin again.bin && cmp track.json out.json && echo "round trip: the same bytes"
