#!/usr/bin/env bash
# Saves on a full disk: mounts a small tmpfs and runs the FullDisk tests on it, natively and,
# when given, the Windows build under wine. As root the tmpfs is mounted where wine's server sees
# it too; otherwise in a user and mount namespace of the script's own. Without either it says so
# and skips.
#   tools/full-disk.sh NATIVE_TESTS [WINDOWS_TESTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native="$1"
windows="${2:-}"

if [ "${VANTOR_FULL_DISK_INSIDE:-}" != 1 ] && [ "$(id -u)" != 0 ]; then
  if unshare -rm true 2>/dev/null; then
    exec env VANTOR_FULL_DISK_INSIDE=1 unshare -rm bash "$0" "$@"
  fi
  echo "full-disk: SKIPPED - cannot mount a tmpfs here (neither root nor a user namespace)"
  exit 0
fi

mnt=$(mktemp -d /tmp/vantor-full-disk.XXXXXX)
cleanup() { umount "$mnt" 2>/dev/null || true; rmdir "$mnt" 2>/dev/null || true; }
trap cleanup EXIT
if ! mount -t tmpfs -o size=256k,mode=0777 tmpfs "$mnt"; then
  echo "full-disk: SKIPPED - mounting a tmpfs failed"
  exit 0
fi

# Runs the tests and fails unless both ran on the tmpfs (a skip would pass unseen).
run_tests() {
  local out status=0
  out=$("$@" --gtest_filter='FullDisk*' 2>&1) || status=$?
  echo "$out" | grep -E '^\[ *(OK|FAILED|PASSED|SKIPPED) *\]' || true
  if [ "$status" != 0 ]; then
    echo "$out" | tail -n 30
    return "$status"
  fi
  if ! grep -q '^\[  PASSED  \] 2 tests' <<<"$out" || grep -q 'SKIPPED' <<<"$out"; then
    echo "full-disk: FAILED - the tests did not run on the tmpfs" >&2
    return 1
  fi
}

echo "== saves on a full disk (a tmpfs of 256 KiB), native"
VANTOR_FULL_DISK="$mnt" run_tests "$native"
if [ -n "$windows" ]; then
  echo "== saves on a full disk, the Windows build under wine"
  VANTOR_FULL_DISK="Z:${mnt//\//\\}" run_tests xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$root/tools/wine-run.sh" "$windows"
fi
