#!/usr/bin/env bash
# The page on the devices and settings of its readers, in Chromium: the table
# of user actions on an emulated phone, touched (taps for clicks, a swipe for
# the wheel), and the page on every screen and setting a reader may have
# (phones, a tablet, 400 % zoom, larger text, dark mode, forced colours),
# checked for layout, text and target sizes, overlap, sideways scrolling,
# clipping and contrast. The page is built in a folder of its own, so that
# this stage can run beside 35-web and 36-web-engines; the build gives the
# same bytes. In the full run the tests run with every core kept busy
# (scripts/lib/load.sh).
# packages: web loaded
# seconds: 500
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
source scripts/lib/web-table.sh
started=$SECONDS

page=$(SAME_HEIGHT_WEB_BUILD=build/web-devices scripts/build-web.sh | tail -n 1)
echo "page: $page ($(stat -c %s "$page") bytes)"
/usr/bin/python3 tests/program/browsers.py chromium

status=0
run_table_in web-phone "$page" || status=1
under_load /usr/bin/python3 tests/program/web/page_on_devices_test.py "$page" || status=1

echo "web devices stage: $((SECONDS - started)) s"
exit $status
