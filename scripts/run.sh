#!/usr/bin/env bash
# Builds the program with its resource pack and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target Zori_Lanx
exec build/bin/Zori_Lanx
