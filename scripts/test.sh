#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; then builds the Qt-free
# core alone under AddressSanitizer and UBSan (which also proves it needs no Qt) and runs its
# tests with leak detection; then builds the whole program under the sanitizers and runs the
# window tests there (leak detection off: Qt keeps some allocations for the process).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANX_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANX_WERROR=ON -DLANX_CORE_ONLY=ON -DLANX_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600

cmake -S . -B build-asan-qt -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANX_WERROR=ON -DLANX_SANITIZE=ON
cmake --build build-asan-qt -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan-qt --output-on-failure -j "$jobs" --timeout 600 -L qt
