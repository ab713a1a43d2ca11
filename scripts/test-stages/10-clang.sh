#!/usr/bin/env bash
# The program and every test built with clang++ (warnings as errors, as with
# g++), and run through ctest: a second compiler catches what the first lets
# by. Its tests are the Linux build's GUI tests too: in the full run they run
# with every core kept busy (scripts/lib/load.sh).
# packages: build clang test program-tests loaded
# seconds: 330
# quick
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
CXX=clang++ cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/clang -j "$(nproc)"
under_load ctest --test-dir build/clang --output-on-failure -j "$(nproc)"
