#!/usr/bin/env bash
# The program also builds where Fontconfig is not found, without the thread
# that reads the font configuration at start-up.
# packages: build clang
# seconds: 45
set -euo pipefail
cd "$(dirname "$0")/../.."
CXX=clang++ cmake -S . -B build/clang-no-fontconfig -DCMAKE_DISABLE_FIND_PACKAGE_Fontconfig=ON \
  -DSAME_HEIGHT_BUILD_TESTS=OFF -DSAME_HEIGHT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/clang-no-fontconfig --target same-height -j "$(nproc)"
