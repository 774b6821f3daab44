#!/usr/bin/env bash
# Frame times of the stand-in game under wine: without the tool, with it and the overlay hidden,
# with the overlay shown; then once more of each with the Windows functions the tool calls timed,
# for where its time goes. Runs alternate between the three so that a change of load on the
# machine falls on all of them alike; each figure is the median over the rounds of the per-run
# medians, with the lowest and highest of them beside it, and the same in the CPU time the process
# spent per frame (all its threads, the device's included), which load from other programs on the
# machine moves less than the clock. Under the emulator every frame is far slower than on
# Windows: read the ratios.
#
#   tools/standin-frames.sh [ROUNDS] [FRAMES]      (defaults 3 and 300)
#
# With STANDIN_FRAMES_BEFORE naming another build of Vantor.asi, each round also runs that one with
# the overlay hidden and shown, and the figures of both are set side by side (what a change bought).
# Expects the windows build (build/windows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds="${1:-3}"
frames="${2:-300}"

if ! command -v wine >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "standin-frames: SKIPPED - wine or xvfb-run is not installed"
  exit 0
fi
for f in build/windows/standin/vantor_standin.exe build/windows/Vantor.asi; do
  [ -f "$f" ] || { echo "standin-frames: missing $f (build the windows preset first)" >&2; exit 1; }
done

source tools/standin-lib.sh
out="$root/build/standin-frames"
rm -rf "$out" && mkdir -p "$out"

# NAME ROUND OPTIONS...: one run; its report is $out/NAME-ROUND.txt. The mouse rests over the game's
# window, away from the overlay, as a player's does; a run named shown* shows the overlay first.
frames_run() {
  local name="$1" round="$2"
  shift 2
  local dir="$out/$name-$round"
  standin_folder "$dir" "$root/Vantor.ini"
  [[ "$name" == *-before* ]] && cp "$STANDIN_FRAMES_BEFORE" "$dir/Vantor.asi"
  {
    echo "frames 5"
    echo "mouse 900 650"
    [[ "$name" == shown* ]] && echo "press Insert" # ToggleUI in the shipped Vantor.ini
    echo "frames 2"
    echo "frames $frames"
  } >"$dir/frames.txt"
  if ! standin_run "$dir" 1280x1024 --scenario frames.txt "$@"; then
    echo "standin-frames: the $name run failed; see $dir/standin.log" >&2
    tail -n 5 "$dir/standin.log" >&2 || true
    exit 1
  fi
  cp "$dir/report.txt" "$out/$name-$round.txt"
}

configs=(none hidden shown)
options_none=(--library absent.asi --settle-ms 1000)
options_hidden=()
options_shown=()
before="${STANDIN_FRAMES_BEFORE:-}"
if [ -n "$before" ]; then
  [ -f "$before" ] || { echo "standin-frames: no library at $before" >&2; exit 1; }
  configs+=(hidden-before shown-before)
  options_hidden_before=()
  options_shown_before=()
fi
for round in $(seq 1 "$rounds"); do
  for c in "${configs[@]}"; do
    opts="options_${c//-/_}[@]"
    frames_run "$c" "$round" "${!opts}"
  done
done
frames_run hidden-calls 1 --time-calls
frames_run shown-calls 1 --time-calls
if [ -n "$before" ]; then
  frames_run hidden-calls-before 1 --time-calls
  frames_run shown-calls-before 1 --time-calls
fi

# A key of each of a configuration's reports, one a line, sorted.
values() {
  local name="$1" key="$2"
  for f in "$out/$name"-*.txt; do
    [[ "$f" == *-calls-* || ( "$name" != *-before && "$f" == *-before-* ) ]] && continue
    grep -m1 "^$key " "$f" | cut -d' ' -f2
  done | sort -g
}
# Their median over the rounds, and their lowest and highest.
value() {
  values "$1" "$2" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
lowest() { values "$1" "$2" | head -n 1; }
highest() { values "$1" "$2" | tail -n 1; }
key() { # a key of one report
  grep -m1 "^$2 " "$out/$1.txt" | cut -d' ' -f2 || true
}

echo
echo "Stand-in frames under wine ($rounds rounds of $frames frames; medians of the per-run medians, in ms;"
echo "runs: the lowest and highest per-run median; CPU: the process's CPU time per frame, all its threads)"
printf "%-32s %10s %10s %10s %19s %10s %19s\n" "" "frame" "p10" "p90" "runs" "CPU" "runs"
ms() { echo "$1 / 1000" | bc -l; }
for c in "${configs[@]}"; do
  printf "%-32s %10.2f %10.2f %10.2f %9.2f-%-9.2f %10.2f %9.2f-%-9.2f\n" "$c" \
    "$(ms "$(value "$c" profile.frame.medianUs)")" \
    "$(ms "$(value "$c" profile.frame.p10Us)")" \
    "$(ms "$(value "$c" profile.frame.p90Us)")" \
    "$(ms "$(lowest "$c" profile.frame.medianUs)")" "$(ms "$(highest "$c" profile.frame.medianUs)")" \
    "$(ms "$(value "$c" profile.processCpuUsPerFrame)")" \
    "$(ms "$(lowest "$c" profile.processCpuUsPerFrame)")" \
    "$(ms "$(highest "$c" profile.processCpuUsPerFrame)")"
done
none=$(value none profile.frame.medianUs)
hidden=$(value hidden profile.frame.medianUs)
shown=$(value shown profile.frame.medianUs)
echo
printf "%-52s %10s  %-26s %10s %7s  %s\n" "Figure" "Now" "Reference" "" "Ratio" "Aim"
printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx  %s\n" \
  "Stand-in frame under wine, DLL loaded, overlay hidden" "$(echo "$hidden / 1000" | bc -l)" \
  "no DLL" "$(echo "$none / 1000" | bc -l)" "$(echo "$hidden / $none" | bc -l)" "<= 1.02 x"
printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx  %s\n" \
  "Stand-in frame under wine, overlay shown" "$(echo "$shown / 1000" | bc -l)" \
  "overlay hidden" "$(echo "$hidden / 1000" | bc -l)" "$(echo "$shown / $hidden" | bc -l)" "<= 1.15 x"
# The same two rows in CPU time, which other programs on the machine disturb less.
cpuNone=$(value none profile.processCpuUsPerFrame)
cpuHidden=$(value hidden profile.processCpuUsPerFrame)
cpuShown=$(value shown profile.processCpuUsPerFrame)
printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx  %s\n" \
  "  in CPU time, DLL loaded, overlay hidden" "$(ms "$cpuHidden")" \
  "no DLL" "$(ms "$cpuNone")" "$(echo "$cpuHidden / $cpuNone" | bc -l)" "<= 1.02 x"
printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx  %s\n" \
  "  in CPU time, overlay shown" "$(ms "$cpuShown")" \
  "overlay hidden" "$(ms "$cpuHidden")" "$(echo "$cpuShown / $cpuHidden" | bc -l)" "<= 1.15 x"

if [ -n "$before" ]; then
  hb=$(value hidden-before profile.frame.medianUs)
  sb=$(value shown-before profile.frame.medianUs)
  printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx\n" "  the same, library before" \
    "$(echo "$hb / 1000" | bc -l)" "no DLL" "$(echo "$none / 1000" | bc -l)" "$(echo "$hb / $none" | bc -l)"
  printf "%-52s %7.2f ms  %-26s %7.2f ms %6.3fx\n" "  the same, library before" \
    "$(echo "$sb / 1000" | bc -l)" "overlay hidden (before)" "$(echo "$hb / 1000" | bc -l)" \
    "$(echo "$sb / $hb" | bc -l)"
fi

echo
echo "Where the frame goes (median us per frame): the tool runs inside EndScene and the camera"
echo "calls; scene is the game's own drawing, which waits while the device draws what came before"
printf "%-14s" ""
for c in "${configs[@]}"; do printf " %14s" "$c"; done
echo
for span in frame endScene camera scene present; do
  printf "%-14s" "$span"
  for c in "${configs[@]}"; do printf " %14.1f" "$(value "$c" "profile.$span.medianUs")"; done
  echo
done
echo
echo "The tool's calls of Windows functions (one run each with them timed: calls and mean us per frame)"
runs=(hidden-calls-1 shown-calls-1)
[ -n "$before" ] && runs+=(hidden-calls-before-1 shown-calls-before-1)
printf "%-24s" ""
for r in "${runs[@]}"; do printf " %22s" "${r%-1}"; done
echo
for call in GetCursorPos SetCursorPos ScreenToClient GetClientRect GetForegroundWindow GetKeyState SetCursor QueryPerformanceCounter; do
  printf "%-24s" "$call"
  for r in "${runs[@]}"; do
    printf " %22s" "$(key "$r" "profile.call.$call.perFrame") $(key "$r" "profile.call.$call.usPerFrame")"
  done
  echo
done
echo "Saving and restoring the device's state (us, median): all state made each frame (what Dear"
echo "ImGui's DX9 back-end does), all state in a block kept, only the renderer's states in a block kept"
for block in allEachFrameUs allKeptUs fewKeptUs; do
  printf "  %-22s %10s\n" "$block" "$(key shown-calls-1 "profile.stateBlock.$block")"
done
printf "%-24s" "XInputGetState calls"
for r in "${runs[@]}"; do
  printf " %22s" "$(key "$r" xinput.callsCounted)/$(key "$r" frames.counted) frames"
done
echo
