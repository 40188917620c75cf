#!/usr/bin/env bash
# Builds the door and starts it in local mode in the ready play folder build/play.
# Usage: tools/play.sh [First Last]   (the caller's name; "Sysop Local" when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target play
cd build/play
if [ $# -eq 0 ]; then set -- Sysop Local; fi
exec ./TAVDOR "$@"
