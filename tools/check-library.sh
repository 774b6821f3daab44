#!/usr/bin/env bash
# Checks a built Vantor.asi as it ships: it exports nothing (its export table is empty), carries its version resource (with
# the version of base/Version.h), and holds no symbols or debug data, only a link to the
# Vantor.debug file that keeps them.
#   tools/check-library.sh PATH/Vantor.asi
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
library="$1"
failed=0
fail() { echo "check-library: $library: $*" >&2; failed=1; }

headers=$(i686-w64-mingw32-objdump -p "$library")
sections=$(i686-w64-mingw32-objdump -h "$library")
# The linker leaves an export table naming only the library; it must list no function.
exported=0
while read -r count; do
  exported=$((exported + 16#$count))
done < <(grep -A2 '^Number in:' <<<"$headers" | grep -E 'Table\s+[0-9a-f]+$' | awk '{ print $NF }')
[ "$exported" = 0 ] || fail "its export table lists $exported entries; it must export nothing"

major=$(awk '$2 == "VANTOR_VERSION_MAJOR" { print $3 }' "$root/base/Version.h")
minor=$(awk '$2 == "VANTOR_VERSION_MINOR" { print $3 }' "$root/base/Version.h")
resources=$(i686-w64-mingw32-windres -i "$library" -O rc 2>/dev/null || true)
grep -q "FILEVERSION $major, $minor, 0, 0" <<<"$resources" || fail "no version resource of $major.$minor"
for value in '"ProductName", "Vantor"' "\"FileVersion\", \"$major.$minor\"" \
  "\"ProductVersion\", \"$major.$minor\"" '"FileDescription", "' '"OriginalFilename", "Vantor.asi"'; do
  grep -qF "VALUE $value" <<<"$resources" || fail "the version resource lacks $value"
done

grep -qE '\.debug_' <<<"$sections" && fail "holds debug sections"
grep -q 'symbols stripped' <<<"$headers" || fail "holds a symbol table"
grep -q '\.gnu_debuglink' <<<"$sections" || fail "does not name its symbols file"

[ "$failed" = 0 ] && echo "check-library: $library exports nothing, is version $major.$minor, carries no symbols"
exit "$failed"
