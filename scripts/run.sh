#!/usr/bin/env bash
# Installs what is needed, builds Hourvane and starts it. Arguments are passed to the program
# (data files to open).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target hourvane
exec build/src/app/hourvane "$@"
