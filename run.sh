#!/usr/bin/env bash
# Builds the project and plays a road headless (./run.sh [--road NAME] [host options]).
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# The game's main road (launch, title, web hub, battle, result, web hub) unless a road is named.
if [ "${1:-}" = "--road" ]; then
  exec tools/road.sh build "$@"
fi
exec tools/road.sh build --road battle "$@"
