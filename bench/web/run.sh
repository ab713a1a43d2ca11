#!/usr/bin/env bash
# The page (scripts/build-web.sh) in headless Chromium against its floor, the
# twin of bench/run.sh; prints one table:
#   start-up  the page and the web floor (bench/web/floor.html: the form's 13
#             controls as static markup with the same ids, places, captions
#             and font, and no script) loaded in turn RUNS times (default
#             15) in fresh tabs of one browser, after one untimed load of
#             each: the time from the start of the navigation to the form
#             ready for input (the page: documentElement.dataset.state is
#             "ready"; the floor: its load event fired) and until the first
#             frame after that is drawn, read in the document's own clock;
#   size      the file, and what takes it: the WebAssembly inlined as
#             base64, its code and data sections, the script, the markup;
#   full table 1001 men of one height added through the form, then a
#             trusted click on "Найти" timed from the click event's
#             timeStamp to the first report box in the DOM and to the first
#             frame after it drawn; CLICK_RUNS rounds (default 3), each in a
#             fresh tab.
# bench/web/page_timer.py does the measuring; what exactly each figure is,
# is said there. Figures are printed, never judged; the script fails only
# when it could not measure.
set -Eeuo pipefail
trap 'echo "bench/web/run.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."

runs=${RUNS:-15}
click_runs=${CLICK_RUNS:-3}

scripts/install-packages.sh $(scripts/packages.sh web) $(sed -e 's/#.*//' bench/packages.txt | xargs)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$(scripts/build-web.sh 2>"$work/build.log" | tail -n 1) || { cat "$work/build.log" >&2; exit 1; }
floor=bench/web/floor.html

load_before=$(uptime | sed "s/^ *//")
# Debian's python, standard library only; the browser is Debian's chromium.
timer() { /usr/bin/python3 bench/web/page_timer.py "$@"; }
timer size "$page" >"$work/size"
timer start-up "$page" "$floor" "$runs" >"$work/start_up"
timer click "$page" "$click_runs" >"$work/click"
load_after=$(uptime | sed "s/^ *//")

median() { sort -n | awk '{v[NR]=$1} END {printf "%.1f\n", (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
# The median (or with a fourth argument "least", the least) of one figure
# over the lines of a file that begin with a given word.
figure() {
  grep "^$2" "$work/$1" | grep -o "\\b$3=[-0-9.]*" | cut -d= -f2 |
    if [ "${4:-}" = least ]; then sort -n | head -1 | xargs printf "%.1f\n"; else median; fi
}
value() { grep -o "^$1=.*" "$work/size" | cut -d= -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f×", a / b}'; }
# 196755 -> "196,755 B"
bytes() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta;s/$/ B/'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f%%", 100 * a / b}'; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

startup_row() {
  local p f
  p=$(figure start_up contestant=page "$2" "${4:-}") f=$(figure start_up contestant=floor "$2" "${4:-}")
  row "$1" "$p ms" "$f ms" "$(ratio "$p" "$f")" "$3"
}

echo "The page in $(/usr/bin/chromium --version 2>/dev/null | head -1), headless; medians of $runs loads each in turn (start-up), $click_runs rounds (full table)."
echo "Load before: $load_before"
echo "Load after:  $load_after"
places=$(grep -o '^places=.*' "$work/start_up" | cut -d= -f2)
[ "$places" = same ] && echo "The floor's 13 controls stand where the page's do (read in the browser)." ||
  echo "The floor's controls do not stand where the page's do: $places"
echo
row figure page "web floor" "page / floor" target
row --- --- --- --- ---
startup_row "start-up: navigation to the form ready for input, first frame drawn" painted_ms "≤ 1.50×"
startup_row "… navigation to ready (the page's state; the floor's load event)" ready_ms "(shown)"
startup_row "… the fastest load, to the first frame drawn" painted_ms "(shown)" least
startup_row "… navigation to the first contentful paint (the browser's own)" fcp_ms "(shown)"
page_step() { row "$1" "$(figure start_up contestant=page "$2") ms" "${3:-}" "" "(shown)"; }
page_step "page, step by step: navigation to its script run" dom_ms "$(figure start_up contestant=floor dom_ms) ms (parsed)"
page_step "… script run to the WebAssembly handed over (its data: URL fetched)" fetch_ms
page_step "… WebAssembly compiled and instantiated" compile_ms
page_step "… instantiated to ready (C++ start, the form built)" main_ms
page_step "… ready to the first frame drawn" frame_ms "$(figure start_up contestant=floor frame_ms) ms"
file=$(value file_bytes) wasm=$(value wasm_bytes)
row "size: the file" "$(bytes "$file")" "$(bytes "$(stat -c %s "$floor")")" "" "≤ 200,000 B"
row "… the WebAssembly, inlined as base64" "$(bytes "$(value wasm_base64_bytes)") ($(share "$(value wasm_base64_bytes)" "$file"))" "" "" ""
row "… … its code section (decoded)" "$(bytes "$(value wasm_code_bytes)") of $(bytes "$wasm")" "" "" ""
row "… … its data section (decoded)" "$(bytes "$(value wasm_data_bytes)") of $(bytes "$wasm")" "" "" ""
row "… … its other sections and header (decoded)" "$(bytes "$(($(value wasm_other_bytes) + 8))") of $(bytes "$wasm")" "" "" ""
row "… the script around it" "$(bytes "$(value script_bytes)") ($(share "$(value script_bytes)" "$file"))" "" "" ""
row "… the markup and style" "$(bytes "$(value markup_bytes)") ($(share "$(value markup_bytes)" "$file"))" "" "" ""
row "… the file gzip-compressed, as a host may send it" "$(bytes "$(value file_gzip_bytes)")" "" "" "(shown)"
row "full table: click on \"Найти\" to the first box in the DOM" "$(figure click click_to_box_ms click_to_box_ms) ms" "" "" "(shown)"
row "full table: click on \"Найти\" to the first frame after it drawn" "$(figure click click_to_box_ms click_to_frame_ms) ms" "" "" "< 16 ms"
echo
echo "Other sections of the WebAssembly (bytes): $(value wasm_other | tr ',' ' ')."
echo "Each round's click: $(grep -o 'click_to_frame_ms=[0-9.]*' "$work/click" | cut -d= -f2 | xargs | sed 's/ / ms, /g') ms to the frame; 1001 people added in $(grep -o 'fill_s=[0-9.]*' "$work/click" | cut -d= -f2 | xargs | sed 's/ / s, /g') s."
