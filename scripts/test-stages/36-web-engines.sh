#!/usr/bin/env bash
# The page in the two other browser engines people use: the table of user
# actions run on it in Firefox ESR (WebDriver BiDi) and in WebKitGTK's
# MiniBrowser (classic WebDriver; WebKit is Safari's engine and that of
# every browser on an iPhone or iPad), each with a window on an X server of
# its own under openbox; any violation of the page's security policy and any
# error in its console fails a row. Then what the drivers hear of a page's
# problems, and the limits of each engine that the table's rows for it rest
# on. The page is built in a folder of its own, so that this stage and
# 35-web can run at the same time; the build gives the same bytes. In the
# full run the tests run with every core kept busy (scripts/lib/load.sh).
# packages: web web-engines loaded
# seconds: 900
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
source scripts/lib/web-table.sh
started=$SECONDS

page=$(SAME_HEIGHT_WEB_BUILD=build/web-engines scripts/build-web.sh | tail -n 1)
echo "page: $page ($(stat -c %s "$page") bytes)"
/usr/bin/python3 tests/program/browsers.py firefox webkit

status=0
run_table_in web-firefox "$page" || status=1
run_table_in web-webkit "$page" || status=1
under_load /usr/bin/python3 tests/program/web/page_problems_test.py firefox webkit || status=1
under_load /usr/bin/python3 tests/program/web/engine_limits_test.py || status=1
under_load /usr/bin/python3 tests/program/web/mac_keyboard_test.py || status=1

echo "web engines stage: $((SECONDS - started)) s"
exit $status
