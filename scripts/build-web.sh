#!/usr/bin/env bash
# Installs what is missing and builds the browser program: one self-contained
# page, the WebAssembly and its script inlined, that needs no install and no
# server and makes no network request: build/web/same-height.html
#
# SAME_HEIGHT_WEB_BUILD=<folder> builds elsewhere (the reproducibility check
# builds twice).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-packages.sh $(scripts/packages.sh web)
# Debian's emscripten finds its JavaScript modules through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
build=${SAME_HEIGHT_WEB_BUILD:-build/web}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" --target same-height-web -j 2 >&2
echo "$(cd "$build" && pwd)/same-height.html"
