#!/usr/bin/env bash
# Draws the page on an emulated phone (375 CSS pixels wide, two device pixels
# each, touched) to docs/form2-phone.png, the picture the README shows beside
# the desktop window's. Run it by hand after changing how the page looks.
#
# scripts/screenshot-web.sh <folder> also draws the page as the other readers
# see it, into that folder, to look at: a desktop window, dark mode, forced
# colours and a default text of 24 pixels, each with the list open.
set -euo pipefail
cd "$(dirname "$0")/.."

page=$(scripts/build-web.sh | tail -n 1)
/usr/bin/python3 scripts/lib/page_pictures.py "$page" docs/form2-phone.png ${1:+"$1"}
