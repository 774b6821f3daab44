#!/usr/bin/env bash
# Runs the built vantor-track: byte-exact round trips, the sample of a two-node track, motion
# options, and the exit statuses and messages of bad input and wrong usage.
set -uo pipefail
tool=$(realpath "$1")
source=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS STDERR_PATTERN -- command...: the exit status, and a pattern stderr must match.
expect() {
  local want=$1 pattern=$2; shift 3
  "$tool" "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" = "$want" ] || fail "vantor-track $*: exit $got, expected $want"
  grep -q -- "$pattern" err.txt || fail "vantor-track $*: stderr '$(cat err.txt)' lacks '$pattern'"
}

# COUNT pseudo-random bytes from a fixed seed, as printf escapes (no subshells: it is a loop).
RANDOM=2024
random_escapes() {
  local k byte
  escapes=""
  for ((k = 0; k < $1; k++)); do
    printf -v byte '\\x%02x' $((RANDOM & 255))
    escapes+=$byte
  done
}
le32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"; }

# 1. Any float bits survive file -> JSON -> file (NaN payloads, denormals, -0 included).
{
  le32 41; le32 7
  for r in $(seq 1 40); do random_escapes 44; printf "$escapes"; le32 0; done
  # A signalling NaN with a payload and the smallest denormal, for certain.
  le32 41; le32 0x7F800001; le32 0x00000001; le32 0x80000000; head -c 32 /dev/zero
} >random.bin
"$tool" to-json random.bin >random.json || fail "to-json random.bin"
"$tool" from-json random.json again.bin || fail "from-json random.json"
cmp -s random.bin again.bin || fail "random.bin does not round-trip byte for byte"

# 2. JSON -> file -> JSON -> file: the same bytes, and the second JSON is the first's fixed point.
cat >special.json <<'J'
{"mode": -1, "nodes": [
 {"number": -5, "position": [0.1, -0, 1e-45], "orientation": [3.4028235e+38, "NaN", "Infinity", "-Infinity"],
  "fieldOfView": "NaN:0xFFC00000", "time": 16777217, "speed": 1.0000001}]}
J
"$tool" from-json special.json special.bin || fail "from-json special.json"
"$tool" to-json special.bin >special2.json || fail "to-json special.bin"
"$tool" from-json special2.json special2.bin || fail "from-json special2.json"
cmp -s special.bin special2.bin || fail "special.bin does not round-trip byte for byte"
grep -q '"position": \[0.1, -0, 1e-45\]' special2.json || fail "floats not written shortest: $(cat special2.json)"
grep -q '"fieldOfView": "NaN:0xFFC00000", "time": 16777216' special2.json || fail "special values: $(cat special2.json)"

# 3. The two-node track of B at 5 s sampled at 1.25 s: a quarter of the time covers 0.203125.
cat >two.json <<'J'
{"mode": 0, "nodes": [
 {"number": 1, "position": [0, 0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 1},
 {"number": 2, "position": [1, 10, 100], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 0.5}]}
J
"$tool" from-json two.json two.bin || fail "from-json two.json"
"$tool" sample two.bin --dt 1.25 >sample.txt || fail "sample two.bin"
[ "$(head -n 1 sample.txt | cut -d' ' -f1-4)" = "1.25 0.203125 2.03125 20.3125" ] ||
  fail "first sample line: $(head -n 1 sample.txt)"
# Frames at 1.25, 2.5, 3.75, 5 (exactly at B), then 6.25 ends the track at B with normal speed.
[ "$(wc -l <sample.txt)" = 5 ] || fail "sample lines: $(cat sample.txt)"
[ "$(tail -n 1 sample.txt)" = "6.25 1 10 100 0 0 0 1 45 1" ] || fail "last sample line: $(tail -n 1 sample.txt)"
"$tool" sample two.bin --frames 2 --dt 1.25 >sample2.txt || fail "sample --frames"
[ "$(wc -l <sample2.txt)" = 2 ] || fail "sample --frames 2: $(cat sample2.txt)"

# 3b. --at: the timeline's pose at a time, the line playback prints for that clock value; every
#     frame of a three-node playback (but the one that ends it) is met again at its own clock.
[ "$("$tool" sample two.bin --at 0)" = "0 0 0 0 0 0 0 1 45 1" ] ||
  fail "sample --at 0: $("$tool" sample two.bin --at 0)"
[ "$("$tool" sample two.bin --at 5)" = "$(sed -n 4p sample.txt)" ] || fail "sample --at 5 is not the frame at 5 s"
cat >three.json <<'J'
{"mode": 0, "nodes": [
 {"number": 1, "position": [0, 0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 1},
 {"number": 2, "position": [4, -2, 1], "orientation": [0, 0, 0.6, 0.8], "fieldOfView": 60, "time": 2, "speed": 0.5},
 {"number": 3, "position": [9, 3, -1], "orientation": [0.6, 0, 0, 0.8], "fieldOfView": 30, "time": 3, "speed": 2}]}
J
"$tool" from-json three.json three.bin || fail "from-json three.json"
"$tool" sample three.bin --dt 0.37 >three.txt || fail "sample three.bin"
head -n -1 three.txt | while read -r clock rest; do
  [ "$("$tool" sample three.bin --at "$clock")" = "$clock $rest" ] ||
    { echo "FAIL: sample --at $clock: $("$tool" sample three.bin --at "$clock"), playback: $clock $rest" >&2; touch at-failed; }
done
[ ! -e at-failed ] || fail "sample --at differs from the playback"
expect 1 'two.bin: the track ends at 5 s' -- sample two.bin --at 5.01

# 3d. A take rendered at a fixed rate: sample --fps and export --format csv give the same frames
#     (floor(length * fps) + 1 of them, frame k at k/fps, the last one at the end node exactly),
#     and the camera script, run against a stand-in of the 3D package's module, keys each one.
cat >take.json <<'J'
{"mode": 0, "nodes": [
 {"number": 1, "position": [0, 0, 0], "orientation": [0.4, -0.2, 0.8, 0.4], "fieldOfView": 45, "time": 1, "speed": 1},
 {"number": 2, "position": [4, -2, 1], "orientation": [0, 0, 0.6, 0.8], "fieldOfView": 60, "time": 1, "speed": 0.5},
 {"number": 3, "position": [9, 3, -1], "orientation": [0.5, 0.5, -0.5, 0.5], "fieldOfView": 30, "time": 2, "speed": 2}]}
J
"$tool" from-json take.json take.bin || fail "from-json take.json"
"$tool" sample take.bin --fps 30 >take.txt || fail "sample take.bin --fps 30"
"$tool" export take.bin --fps 30 --format csv >take.csv || fail "export take.bin --format csv"
[ "$(wc -l <take.txt)" = 91 ] || fail "sample --fps 30 of 3 s: $(wc -l <take.txt) lines, expected 91"
[ "$(head -n 1 take.csv)" = "frame,time,x,y,z,qx,qy,qz,qw,fov,speed" ] || fail "sheet header: $(head -n 1 take.csv)"
[ "$(sed -n 2p take.csv)" = "0,0,0,0,0,0.4,-0.2,0.8,0.4,45,1" ] || fail "first sheet line: $(sed -n 2p take.csv)"
[ "$(tail -n 1 take.csv)" = "90,3,9,3,-1,0.5,0.5,-0.5,0.5,30,2" ] || fail "last sheet line: $(tail -n 1 take.csv)"
python3 - take.txt take.csv <<'P' || fail "the sheet is not sample --fps's frames"
import struct, sys
f32 = lambda t: struct.unpack("<f", struct.pack("<f", float(t)))[0]
lines = [l.split() for l in open(sys.argv[1])]
rows = [l.rstrip("\n").split(",") for l in open(sys.argv[2], newline="")][1:]
assert len(lines) == len(rows), (len(lines), len(rows))
for k, (l, r) in enumerate(zip(lines, rows)):
    assert int(r[0]) == k and [f32(v) for v in l] == [f32(v) for v in r[1:]], (k, l, r)
    assert f32(r[1]) == f32(k / 30), (k, r[1])
P
[ "$("$tool" sample take.bin --fps 30 | sed -n 31p)" = "$("$tool" sample take.bin --at 1)" ] ||
  fail "frame 30 of sample --fps 30 is not the timeline at 1 s"
"$tool" export take.bin --fps 30 --format blender >take.py || fail "export take.bin --format blender"
python3 "$source/../../tests/camera-script/check.py" take.py take.csv 30 >/dev/null ||
  fail "the camera script does not key the take"

# 3c. Motion options: written after the nodes only when on, listed by show, carried by JSON, and
#     played by sample; an entry of an unknown tag is skipped.
sed 's/{"mode": 0, /{"mode": 0, "motion": {"evenSpeed": true}, /' two.json >even.json
"$tool" from-json even.json even.bin || fail "from-json even.json"
[ "$(stat -c %s two.bin)" = 104 ] || fail "two.bin without options is not 104 bytes"
cmp -s <(head -c 104 even.bin) two.bin && [ "$(tail -c 12 even.bin | od -An -tx1 | tr -d ' \n')" = 4d4f544e0400000002000000 ] ||
  fail "even.bin is not two.bin and its options: $(od -An -tx1 even.bin | tail -n 2)"
"$tool" show even.bin | grep -qx 'motion options: even speed' || fail "show even.bin: $("$tool" show even.bin)"
"$tool" show two.bin | grep -q 'motion' && fail "show two.bin lists options"
"$tool" to-json even.bin | grep -q '^{"mode": 0, "motion": {"evenSpeed": true}, "nodes": \[' ||
  fail "to-json even.bin: $("$tool" to-json even.bin | head -n 1)"
"$tool" to-json even.bin >even2.json && "$tool" from-json even2.json even2.bin && cmp -s even.bin even2.bin ||
  fail "even.bin does not round-trip through JSON"
# At even speed a quarter of the time covers a quarter of the way.
"$tool" sample even.bin --dt 1.25 >even.txt || fail "sample even.bin"
awk 'NR == 1 { exit !($2 > 0.2495 && $2 < 0.2505 && $4 > 24.95 && $4 < 25.05) }' even.txt ||
  fail "sample even.bin: $(head -n 1 even.txt)"
{ cat even.bin; printf 'F0CS\003\000\000\000abc'; } >later.bin
expect 0 'later.bin: skipped 1 unknown entries after the nodes' -- sample later.bin --dt 1.25
cmp -s out.txt even.txt || fail "later.bin does not play as even.bin"

# 3d. Focus values on the nodes: written after the nodes (and the options) only when the track
#     has them, listed by show, carried by JSON, sampled as five more columns, as the field of
#     view moves (the ends exact, the midpoint halfway).
sed -e 's/{"mode": 0, /{"mode": 0, "focus": true, /' -e 's/"speed": 1}/"speed": 1, "focus": [5, 5, 0.75, 0, 0]}/' \
  -e 's/"speed": 0.5}/"speed": 0.5, "focus": [50, 50, 0.75, 0.5, 1]}/' two.json >focus.json
"$tool" from-json focus.json focus.bin || fail "from-json focus.json"
[ "$(stat -c %s focus.bin)" = 152 ] && cmp -s <(head -c 104 focus.bin) two.bin &&
  [ "$(head -c 112 focus.bin | tail -c 8 | od -An -tx1 | tr -d ' \n')" = 464f435328000000 ] ||
  fail "focus.bin is not two.bin and its focus entry: $(od -An -tx1 focus.bin | tail -n 4)"
"$tool" show focus.bin | grep -qx 'node 2: .*, speed 0.5, focus 50 50 0.75 0.5 1' ||
  fail "show focus.bin: $("$tool" show focus.bin)"
"$tool" show two.bin | grep -q 'focus' && fail "show two.bin lists focus values"
"$tool" to-json focus.bin >focus2.json && "$tool" from-json focus2.json focus2.bin && cmp -s focus.bin focus2.bin ||
  fail "focus.bin does not round-trip through JSON"
[ "$("$tool" sample focus.bin --at 0)" = "0 0 0 0 0 0 0 1 45 1 5 5 0.75 0 0" ] ||
  fail "sample focus.bin --at 0: $("$tool" sample focus.bin --at 0)"
[ "$("$tool" sample focus.bin --at 2.5 | cut -d' ' -f 11-)" = "27.5 27.5 0.75 0.25 0.5" ] ||
  fail "sample focus.bin --at 2.5: $("$tool" sample focus.bin --at 2.5)"
"$tool" sample focus.bin --dt 1.25 >focus.txt || fail "sample focus.bin"
[ "$(tail -n 1 focus.txt)" = "6.25 1 10 100 0 0 0 1 45 1 50 50 0.75 0.5 1" ] ||
  fail "last sample line of focus.bin: $(tail -n 1 focus.txt)"
cmp -s <(cut -d' ' -f 1-10 focus.txt) sample.txt || fail "focus.bin's poses are not two.bin's"
# A take of it: sample --fps has the same focus columns as the timeline; the camera sheet has none.
"$tool" sample focus.bin --fps 2 >focus-fps.txt || fail "sample focus.bin --fps 2"
[ "$(wc -l <focus-fps.txt)" = 11 ] || fail "sample focus.bin --fps 2: $(wc -l <focus-fps.txt) lines, expected 11"
[ "$(sed -n 6p focus-fps.txt)" = "$("$tool" sample focus.bin --at 2.5)" ] ||
  fail "frame 5 of sample focus.bin --fps 2 is not the timeline at 2.5 s: $(sed -n 6p focus-fps.txt)"
[ "$(tail -n 1 focus-fps.txt | cut -d' ' -f 11-)" = "50 50 0.75 0.5 1" ] ||
  fail "last frame of sample focus.bin --fps 2: $(tail -n 1 focus-fps.txt)"
cmp -s <("$tool" export focus.bin --fps 2 --format csv) <("$tool" export two.bin --fps 2 --format csv) ||
  fail "focus.bin's camera sheet is not two.bin's"

# 4. Files that are not track files, or damaged ones: exit 1, the file named, what it is, its size
#    and what a track file of its stated count would be.
{ le32 5; le32 1; head -c 110 two.bin | tail -c 100; } >short.bin
head -c 6 two.bin >tiny.bin
{ le32 -1; le32 0; } >negative.bin
{ cat two.bin; printf 'x'; } >long.bin
printf '; Vantor settings. Keep this file beside Vantor.asi.\n[GENERAL]\nUIScale=1.0\n' >settings.ini
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0' >picture.png
while IFS='|' read -r command file pattern; do
  expect 1 "$file: $pattern" -- "$command" "$file"
done <<'T'
show|short.bin|is not a track file, or is damaged: it has 108 bytes, but its first 4 bytes read as a count of 5 nodes, for which a track file has 248 bytes (8, and 48 per node); it ends after 2 of them
to-json|tiny.bin|is not a track file: it has 6 bytes, and a track file has at least 8
show|negative.bin|is not a track file, or is damaged: it begins with a node count of -1, below 0
show|settings.ini|is not a track file, or is damaged: it has [0-9]* bytes, but its first 4 bytes read as a count of [0-9]* nodes, for which a track file has [0-9]* bytes (8, and 48 per node)$
show|picture.png|is not a track file, or is damaged: it has 29 bytes, but its first 4 bytes read as a count of 1196314761 nodes, for which a track file has 57423108536 bytes
show|two.json|is not a track file, or is damaged: it has [0-9]* bytes, but its first 4 bytes read as a count of [0-9]* nodes
show|missing.bin|cannot be opened: there is no such file
show|.|cannot be opened
T
# Bytes after the records that are not whole entries: the nodes stand, the options are off, as
# the game's Load has it.
expect 0 'long.bin: the options after the nodes are unreadable (the file ends inside an entry' -- sample long.bin --dt 1.25
cmp -s out.txt sample.txt || fail "long.bin does not play as two.bin: $(cat out.txt)"
head -c 56 two.bin | { le32 1; le32 0; tail -c 48; } >one.bin
expect 1 'needs two nodes' -- sample one.bin --dt 1
expect 1 'one.bin: a track needs two nodes' -- export one.bin --fps 30 --format csv
[ ! -s out.txt ] || fail "export wrote a sheet for a track that does not play"
expect 1 'needs two nodes' -- sample one.bin --at 0
# Values that would reach the game as NaN or infinity: the track does not play.
sed 's/"fieldOfView": 45, "time": 5, "speed": 0.5/"fieldOfView": "NaN", "time": 5, "speed": 0.5/' two.json >nan.json
"$tool" from-json nan.json nan.bin || fail "from-json nan.json"
expect 1 'nan.bin: it does not play: node 2 holds a value that is not a finite number' -- sample nan.bin --dt 1
sed 's/"time": 5, "speed": 0.5/"time": 3e38, "speed": 0.5}, {"number": 3, "position": [0, 0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 3e38, "speed": 1/' two.json >overflow.json
"$tool" from-json overflow.json overflow.bin || fail "from-json overflow.json"
expect 1 'overflow.bin: it does not play: node 3 is reached at inf s' -- sample overflow.bin --dt 1
sed 's/"time": 5, "speed": 0.5/"time": 1e9, "speed": 0.5/' two.json >far.json
"$tool" from-json far.json far.bin || fail "from-json far.json"
expect 1 'far.bin: the track never ends: at this frame time the clock stops at' -- sample far.bin --dt 0.001
[ ! -s out.txt ] || fail "sample printed frames of a track that never ends"
"$tool" sample far.bin --dt 0.001 --frames 3 >out.txt && [ "$(wc -l <out.txt)" = 3 ] ||
  fail "sample --frames 3 of a long track: $(cat out.txt)"

# 6. Bad JSON: exit 1, the place named, and the output file neither created nor touched.
cp two.bin kept.bin
bad_json() { # PATTERN JSON
  printf '%s' "$2" >bad.json
  expect 1 "$1" -- from-json bad.json new.bin
  [ ! -e new.bin ] || { fail "from-json wrote new.bin for: $2"; rm -f new.bin; }
  expect 1 "$1" -- from-json bad.json kept.bin
  cmp -s two.bin kept.bin || { fail "from-json changed kept.bin for: $2"; cp two.bin kept.bin; }
}
node='"number": 1, "position": [0, 0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5'
bad_json 'line 1, column 1: expected a value' 'not json'
bad_json "missing key \"speed\"" "{\"mode\": 0, \"nodes\": [{$node}]}"
bad_json 'unknown key "fov"' "{\"mode\": 0, \"nodes\": [{$node, \"speed\": 1, \"fov\": 3}]}"
bad_json 'appears twice' "{\"mode\": 0, \"mode\": 1, \"nodes\": []}"
bad_json 'nodes\[0\].speed: 1e39 is out of the float range' "{\"mode\": 0, \"nodes\": [{$node, \"speed\": 1e39}]}"
bad_json 'mode: expected a whole number, found 1.5' '{"mode": 1.5, "nodes": []}'
bad_json 'position: expected an array of 3 numbers' '{"mode": 0, "nodes": [{"number": 1, "position": [0, 0], "orientation": [0, 0, 0, 1], "fieldOfView": 45, "time": 5, "speed": 1}]}'
bad_json "expected ',' or ']'" '{"mode": 0, "nodes": [1 2]}'
bad_json 'column 23: expected a value' '{"mode": 0, "nodes": [}'
bad_json 'nested too deeply' "{\"mode\": 0, \"nodes\": $(printf '[%.0s' $(seq 1 100))}"
expect 1 'nojson.json: cannot be opened: there is no such file' -- from-json nojson.json new.bin

# 5b. JSON as Windows editors save it: with a UTF-8 byte-order mark, or UTF-16 with a mark in
#     either byte order (Windows PowerShell 5.1's ">"), gives the same track; UTF-16 that cannot
#     be read is named with its place.
{ printf '\xef\xbb\xbf'; cat two.json; } >utf8-bom.json
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE two.json; } >utf16le.json
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE two.json; } >utf16be.json
for json in utf8-bom utf16le utf16be; do
  "$tool" from-json "$json.json" "$json.bin" && cmp -s two.bin "$json.bin" ||
    fail "from-json of $json.json does not give two.bin"
done
{ cat utf16le.json; printf '\x7d'; } >odd.json
expect 1 'odd.json: ends in the middle of a UTF-16 character' -- from-json odd.json new.bin
{ printf '\xff\xfe{\0\x00\xdc'; } >surrogate.json
expect 1 'surrogate.json: is not valid UTF-16: a lone low surrogate at byte 4' -- from-json surrogate.json new.bin
[ ! -e new.bin ] || fail "from-json wrote new.bin from UTF-16 it could not read"

# 7. from-json replaces only a regular file that is not read-only (also for root): anything else
#    at OUT is refused with exit 1, the path named and nothing written; a link planted at the
#    old temporary name is never followed; names up to the system's limit work; no temporary
#    file is left behind.
mkdir out
printf 'victim' >out/victim
mkfifo out/pipe.bin
ln -s victim out/link.bin
ln -s nowhere out/dangling.bin
mkdir out/dir.bin
cp one.bin out/ro.bin && chmod 444 out/ro.bin
devices=""
if mknod out/null c 1 3 2>/dev/null; then
  devices="null|it is not a regular file (a device|test -c out/null"
else
  echo "vantor-track: not root, the device case is not tried"
fi
while IFS='|' read -r target reason check; do
  [ -n "$target" ] || continue
  expect 1 "out/$target: cannot be written: $reason" -- from-json two.json "out/$target"
  eval "$check" || fail "from-json over out/$target changed what was there"
done <<T
pipe.bin|it is not a regular file|test -p out/pipe.bin
$devices
link.bin|it is a link, and a link is never replaced|test -L out/link.bin
dangling.bin|it is a link|test ! -e out/nowhere
dir.bin|it is a folder|test -d out/dir.bin
ro.bin|it is read-only|cmp -s one.bin out/ro.bin
nofolder/new.bin|there is no folder "out/nofolder"|test ! -e out/nofolder
victim/new.bin|"out/victim" is a file, not a folder|test -f out/victim
T
[ "$(cat out/victim)" = victim ] || fail "a link's target was written"
ln -s victim out/planted.bin.tmp
"$tool" from-json two.json out/planted.bin && cmp -s two.bin out/planted.bin ||
  fail "from-json beside a link at the old temporary name"
[ "$(cat out/victim)" = victim ] || fail "the link planted at the old temporary name was followed"
for length in 252 255; do
  name=$(printf 'n%.0s' $(seq 1 "$length"))
  "$tool" from-json two.json "out/$name" && cmp -s two.bin "out/$name" ||
    fail "from-json to a name of $length bytes"
done
[ -z "$(find out -name '.vantor-*')" ] || fail "temporary files left: $(ls -A out)"

# 6b. The output is the JSON file itself, by the same name, another spelling, a link or a hard
#     link: refused before anything is read or written, and the JSON is kept.
cp two.json same.json
ln -s same.json same-link.json
ln same.json same-hard.json
mkdir sub
while IFS='|' read -r json out; do
  expect 1 "$out: is the JSON file itself: writing the track there would lose the JSON" -- from-json "$json" "$out"
  cmp -s two.json same.json || { fail "from-json $json $out changed the JSON"; cp two.json same.json; }
done <<T
same.json|same.json
same.json|./same.json
same.json|sub/../same.json
same.json|$work/same.json
same.json|same-link.json
same-link.json|same.json
same.json|same-hard.json
T

# 7. Output that cannot be written is a failure, not a short listing.
for command in show to-json; do
  "$tool" "$command" two.bin >/dev/full 2>err.txt
  status=$?
  [ "$status" = 1 ] && grep -q 'standard output: cannot be written' err.txt ||
    fail "$command to a full device: exit $status, stderr '$(cat err.txt)'"
done

# 8. Wrong usage: exit 2, what was wrong, then the usage.
while IFS='|' read -r pattern args; do
  read -ra words <<<"$args"
  expect 2 "^vantor-track: $pattern" -- "${words[@]}"
  grep -q 'usage: vantor-track' err.txt || fail "vantor-track $args: no usage after the reason"
done <<'T'
no command given|
show takes one track file, not 0 arguments|show
to-json takes one track file, not 2 arguments|to-json two.bin two.bin
from-json takes two files, the JSON to read and the track file to write, not 1 argument|from-json two.json
unknown command "frobnicate" (the commands are show, to-json, from-json, sample and export)|frobnicate two.bin
sample takes the track file first, then --dt SECONDS|sample
sample takes the track file first|sample --dt 1 two.bin
sample needs --dt SECONDS, the time of one frame|sample two.bin
sample needs --dt SECONDS|sample two.bin --frames 3
--dt takes the frame time in seconds, a number above 0 (such as 0.0166667), not "0"|sample two.bin --dt 0
--dt takes the frame time in seconds, a number above 0 (such as 0.0166667), not "1x"|sample two.bin --dt 1x
--dt takes the frame time in seconds, a number above 0 (such as 0.0166667), not "nan"|sample two.bin --dt nan
--dt needs a value after it|sample two.bin --dt
--frames takes a whole number of frames, 1 or more, not "0"|sample two.bin --dt 1 --frames 0
--frames takes a whole number of frames, 1 or more, not "2.5"|sample two.bin --dt 1 --frames 2.5
--dt is given twice|sample two.bin --dt 1 --dt 2
unknown option "--rate" (sample takes --dt SECONDS and --frames N, --at SECONDS or --fps N)|sample two.bin --rate 60
--fps takes whole frames a second, 1 to 240, not "0"|sample two.bin --fps 0
--fps takes whole frames a second, 1 to 240, not "29.97"|sample two.bin --fps 29.97
--fps plays the take the game renders; it does not go with --dt, --frames or --at|sample two.bin --fps 30 --dt 1
export takes the track file first|export --fps 30 two.bin
export needs --format csv|export two.bin --fps 30
export needs --fps N and --format csv|export two.bin
--fps takes whole frames a second, 1 to 240, not "241"|export two.bin --fps 241 --format csv
--format takes csv or blender, not "json"|export two.bin --fps 30 --format json
unknown option "--dt" (export takes --fps N and --format csv|export two.bin --dt 1
--at takes a time on the track in seconds, 0 or more, not "-1"|sample two.bin --at -1
--at takes a time on the track in seconds, 0 or more, not "nan"|sample two.bin --at nan
--at gives one place on the timeline; it does not go with --dt or --frames|sample two.bin --at 1 --dt 1
T

[ "$failures" = 0 ] && echo "vantor-track: all checks passed"
exit $((failures > 0))
