#!/usr/bin/env bash
# Installs, idempotently, everything the builds and tests need, and fetches the third-party
# sources (Dear ImGui, the instruction decoder) into third_party/, which git ignores.
# A second run only checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
third="$root/third_party"

packages=(
  cmake ninja-build g++ dpkg-dev xz-utils
  g++-mingw-w64-i686 xvfb xauth
  wine wine32:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev nlohmann-json3-dev fonts-roboto-unhinted fonts-league-spartan
  clang libclang-rt-14-dev time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo_() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# The source entry for trixie copies its URI from the machine's own Debian entry.
srcfile=/etc/apt/sources.list.d/vantor-trixie-src.sources
need_sources=0
for s in imgui zydis zycore-c; do
  [ -d "$third/$s" ] || need_sources=1
done

if [ "${#missing[@]}" -gt 0 ] || [ "$need_sources" = 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    sudo_ dpkg --add-architecture i386
  fi
  if [ ! -f "$srcfile" ]; then
    uri=$(awk '/^URIs:/ && $2 ~ /debian\/?$/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    [ -n "$uri" ] || uri=$(awk '$1=="deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$uri" ] || { echo "setup: no Debian apt source found to copy a URI from" >&2; exit 1; }
    printf 'Types: deb-src\nURIs: %s\nSuites: trixie\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" \
      | sudo_ tee "$srcfile" >/dev/null
  fi
  sudo_ apt-get update -qq
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive sudo_ apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "$need_sources" = 1 ]; then
  mkdir -p "$third"
  # Only the upstream tarballs are used. The mirror may have moved on to a newer Debian
  # revision than the index names, so a missing .dsc is not fatal.
  (cd "$third" && apt-get source -qq --download-only imgui/trixie zydis/trixie zycore-c/trixie >/dev/null 2>&1) || true
  for s in imgui zydis zycore-c; do
    tarball=$(ls "$third/$s"_*.orig.tar.* 2>/dev/null | head -n 1)
    [ -n "$tarball" ] || { echo "setup: could not fetch the $s source package" >&2; exit 1; }
    rm -rf "$third/$s" "$third/.unpack" && mkdir -p "$third/.unpack"
    tar -xf "$tarball" -C "$third/.unpack"
    mv "$third/.unpack"/* "$third/$s" && rm -rf "$third/.unpack"
  done
  rm -f "$third"/*.dsc "$third"/*.tar.* 2>/dev/null || true
fi

for s in imgui zydis zycore-c; do
  [ -d "$third/$s" ] || { echo "setup: $s sources missing" >&2; exit 1; }
done
# Some kernels run no 32-bit programs at all (no compat mode); wine's 32-bit side then runs
# through the user-mode emulator, registered for 32-bit x86 programs. Releases before 8 search
# guest address space page by page on every mmap, which makes each wine process start take
# minutes, so a recent one is unpacked to a fixed place (not installed: its package conflicts
# with the older static one that other tools may pull in).
misc=/proc/sys/fs/binfmt_misc
if [ -e "$misc/qemu-i386" ] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  qemu=/opt/vantor-qemu/qemu-i386
  if ! "$qemu" --version 2>/dev/null | grep -Eq 'version (9|[1-9][0-9])\.'; then
    . /etc/os-release
    suite=$VERSION_CODENAME
    if [ "$suite" = bookworm ]; then
      suite=bookworm-backports
      bpfile=/etc/apt/sources.list.d/vantor-backports.sources
      if [ ! -f "$bpfile" ]; then
        uri=$(awk '/^URIs:/ && $2 ~ /debian\/?$/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
        [ -n "$uri" ] || uri=$(awk '$1=="deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
        printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" \
          | sudo_ tee "$bpfile" >/dev/null
      fi
    fi
    sudo_ apt-get update -qq
    tmp=$(mktemp -d) && chmod 755 "$tmp"
    (cd "$tmp" && apt-get download -qq "qemu-user/$suite" >/dev/null 2>&1) \
      || { echo "setup: could not fetch qemu-user from $suite" >&2; exit 1; }
    dpkg-deb -x "$tmp"/qemu-user_*.deb "$tmp/x"
    sudo_ install -D -m 755 "$tmp/x/usr/bin/qemu-i386" "$qemu"
    rm -rf "$tmp"
  fi
  [ -e "$misc/register" ] || sudo_ mount binfmt_misc -t binfmt_misc "$misc"
  if [ -e "$misc/qemu-i386" ] && ! grep -qx "interpreter $qemu" "$misc/qemu-i386"; then
    echo -1 | sudo_ tee "$misc/qemu-i386" >/dev/null
  fi
  if [ ! -e "$misc/qemu-i386" ]; then
    printf '%s' ":qemu-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" \
      | sudo_ tee "$misc/register" >/dev/null
  fi
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "setup: cannot run 32-bit programs" >&2; exit 1; }
fi
echo "setup: ready"
