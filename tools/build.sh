#!/usr/bin/env bash
# The main job: set up, build Vantor.asi for Windows and put it with its settings file in dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
mkdir -p dist
cp build/windows/Vantor.asi dist/
[ -f Vantor.ini ] && cp Vantor.ini dist/
echo "build: dist/Vantor.asi"
