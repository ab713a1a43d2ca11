#!/usr/bin/env bash
# The page: the browser build made by scripts/build-web.sh, made twice and
# compared byte for byte; the unit tests of register/, window/ and
# runtime/core/ built with em++ in the same tree and run under Node (32-bit
# pointers beside the other builds' 64); then the table of user actions run
# on the page in headless Chromium, where any violation of the page's
# security policy and any error in its console fails a row. The same table
# in Firefox and WebKit is the stage 36-web-engines, and on a phone, with the
# page on every screen and setting a reader may have, 37-web-devices. In the
# full run the tests run with every core kept busy (scripts/lib/load.sh).
# packages: web loaded
# seconds: 450
# quick
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
source scripts/lib/web-table.sh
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
/usr/bin/python3 tests/program/browsers.py chromium
run_table_in web "$page"
# The driver hears every kind of problem a page can report.
under_load /usr/bin/python3 tests/program/web/page_problems_test.py chromium
# What the table's rows that differ on the page rest on: each limit of the
# browser shown, failing once the browser no longer has it.
under_load /usr/bin/python3 tests/program/web/browser_limits_test.py

echo "web stage: $((SECONDS - started)) s"
