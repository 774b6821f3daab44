# Runs of the stand-in host with Vantor.asi under wine on a virtual display, shared by
# tools/e2e.sh and tools/build.sh (source it; `root` must name the repository).
#
#   standin_folder DIR SETTINGS [KEY=VALUE...]
#       a fresh run folder laid out like the game's: the stand-in and the library, SETTINGS
#       copied as Vantor.ini with the given keys changed, an empty scripts folder and the
#       scenario files of tests/e2e/scenarios in scenarios/
#   standin_run DIR SCREEN [OPTIONS...]
#       runs the stand-in in DIR on a virtual screen of SCREEN pixels (WIDTHxHEIGHT) with its
#       report in DIR/report.txt and its output in DIR/standin.log; returns its exit status

STANDIN_EXE="${STANDIN_EXE:-$root/build/windows/standin/vantor_standin.exe}"
STANDIN_LIBRARY="${STANDIN_LIBRARY:-$root/build/windows/Vantor.asi}"

standin_folder() {
  local dir="$1" settings="$2" kv key
  shift 2
  rm -rf "$dir" && mkdir -p "$dir/scripts" "$dir/scenarios"
  cp "$STANDIN_EXE" "$STANDIN_LIBRARY" "$dir/"
  cp "$settings" "$dir/Vantor.ini"
  for kv in "$@"; do
    key="${kv%%=*}"
    grep -q "^$key=" "$dir/Vantor.ini" || { echo "standin: no key $key in $settings" >&2; return 2; }
    sed -i "s|^$key=[^\r]*|$kv|" "$dir/Vantor.ini" # keeps the line end
  done
  cp "$root"/tests/e2e/scenarios/*.txt "$dir/scenarios/"
}

standin_run() {
  local dir="$1" screen="$2" status=0
  shift 2
  (cd "$dir" && timeout "${VANTOR_E2E_TIMEOUT:-900}" xvfb-run -a -s "-screen 0 ${screen}x24" \
      bash "$root/tools/wine-run.sh" ./vantor_standin.exe --report report.txt "$@") \
      >"$dir/standin.log" 2>&1 || status=$?
  # Under the emulator on a busy machine, wine sometimes kills the stand-in while it exits, once
  # its report is written (it allows an exiting process about a second), or its own Linux process
  # crashes in the C library while tearing down (a segmentation fault, 139; a fault in Windows
  # code would end with its exception code instead): the report then tells how the run went.
  if { [ "$status" = 137 ] || [ "$status" = 139 ]; } && grep -q "report in report.txt" "$dir/standin.log" &&
    grep -q "^scenario.passed " "$dir/report.txt"; then
    echo "standin: wine ended the stand-in in $dir as it exited; its report is complete" \
      >>"$dir/standin.log"
    grep -q "^scenario.passed 1$" "$dir/report.txt" && status=0 || status=1
  fi
  return "$status"
}
