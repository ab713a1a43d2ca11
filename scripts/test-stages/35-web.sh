#!/usr/bin/env bash
# The page: the browser build made by scripts/build-web.sh, made twice and
# compared byte for byte; the unit tests of register/, window/ and
# runtime/core/ built with em++ in the same tree and run under Node (32-bit
# pointers beside the other builds' 64); then the table of user actions run
# on the page in headless Chromium, in a desktop window and on an emulated
# phone, touched; then the page on every screen and setting a reader may have
# (phones, a tablet, zoom, larger text, dark mode, forced colours). In the
# full run the tests run with every core kept busy (scripts/lib/load.sh).
# packages: web loaded
# seconds: 705
# quick
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
started=$SECONDS

page=$(scripts/build-web.sh | tail -n 1)
echo "page: $page ($(stat -c %s "$page") bytes)"

# A second build in another folder gives the same bytes.
again=$(SAME_HEIGHT_WEB_BUILD=build/web-again scripts/build-web.sh | tail -n 1)
cmp "$page" "$again"
echo "two builds of the page give the same bytes"

export NODE_PATH=/usr/share/nodejs
cmake --build build/web -j 2
under_load ctest --test-dir build/web --output-on-failure -j 2

# The driver speaks the DevTools protocol over a pipe: Debian's python alone.
under_load /usr/bin/python3 tests/program/run_user_actions.py web "$page"
under_load /usr/bin/python3 tests/program/run_user_actions.py web-phone "$page"
under_load /usr/bin/python3 tests/program/web/page_on_devices_test.py "$page"
# What the table's rows that differ on the page rest on: each limit of the
# browser shown, failing once the browser no longer has it.
under_load /usr/bin/python3 tests/program/web/browser_limits_test.py

echo "web stage: $((SECONDS - started)) s"
