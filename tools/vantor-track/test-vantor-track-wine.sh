#!/usr/bin/env bash
# The Windows build of vantor-track under wine, on what differs from the native one: links on the
# output path, which wine shows as the files they lead to, the output being the JSON itself, and
# UTF-16 JSON as Windows PowerShell 5.1 writes it. The native checks (test-vantor-track.sh) cover
# the rest; each run here costs seconds under the emulator, so there are few.
#   test-vantor-track-wine.sh PATH/vantor-track.exe
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS STDERR_PATTERN -- arguments...
expect() {
  local want=$1 pattern=$2; shift 3
  bash "$root/tools/wine-run.sh" "$tool" "$@" >out.txt 2>err.txt
  local got=$?
  tr -d '\r' <err.txt >err2.txt
  [ "$got" = "$want" ] || fail "vantor-track.exe $*: exit $got, expected $want ($(cat err2.txt))"
  [ -z "$pattern" ] || grep -q -- "$pattern" err2.txt || fail "vantor-track.exe $*: stderr '$(cat err2.txt)' lacks '$pattern'"
}

cat >two.json <<'J'
{"mode": 0, "nodes": [
 {"number": 1, "position": [0, 0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 1},
 {"number": 2, "position": [1, 10, 100], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 0.5}]}
J
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE two.json; } >utf16.json
printf 'victim' >victim
ln -s victim link.bin
ln -s nowhere dangling.bin
ln -s two.json link.json

expect 0 '' -- from-json utf16.json two.bin
[ "$(stat -c %s two.bin 2>/dev/null)" = 104 ] || fail "from-json of UTF-16 JSON did not write the 104-byte track"
expect 1 'link.bin: cannot be written: it is a link' -- from-json two.json link.bin
expect 1 'dangling.bin: cannot be written' -- from-json two.json dangling.bin
[ "$(cat victim)" = victim ] && [ -L link.bin ] && [ -L dangling.bin ] || fail "a link or its target was written"
expect 1 'link.json: is the JSON file itself' -- from-json two.json link.json
expect 2 'vantor-track: --dt takes the frame time in seconds' -- sample two.bin --dt 0
cmp -s two.json <(cat link.json) || fail "the JSON was changed"
# The camera sheet of export: the bytes the native tool (and the game) writes, no CR LF line ends.
expect 0 '' -- export two.bin --fps 30 --format csv
native="$root/build/native/tools/vantor-track/vantor-track"
if [ -x "$native" ]; then
  "$native" export two.bin --fps 30 --format csv >native.csv || fail "native export"
  cmp -s out.txt native.csv || fail "export --format csv differs from the native tool's: $(head -c 200 out.txt | od -c | head -3)"
fi

[ "$failures" = 0 ] && echo "vantor-track.exe under wine: all checks passed"
exit $((failures > 0))
