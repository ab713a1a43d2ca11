#!/usr/bin/env bash
# The page (scripts/build-web.sh) against its floor in each browser engine
# the page is tested in (Chromium headless; Firefox ESR and WebKitGTK's
# MiniBrowser each with a window on an X server of its own), the twin of
# bench/run.sh; prints one table:
#   start-up  the page and the web floor (bench/web/floor.html: the form's 13
#             controls as static markup with the same ids, places, captions
#             and font, Text1 focused, and no script) loaded in turn RUNS
#             times (default 15) in one browser of each engine, after one
#             untimed load of each: the time from the start of the
#             navigation to the form ready for input (the page:
#             documentElement.dataset.state is "ready"; the floor: its load
#             event fired) and until the first frame after that is drawn,
#             read in the document's own clock;
#   size      the file, and what takes it: the WebAssembly packed and
#             inlined as base64, its code and data sections, the script,
#             the markup;
#   full table 1001 men of one height added through the form, then a
#             trusted click on "Найти" timed from the click event's
#             timeStamp to the first report box in the DOM and to the first
#             frame after it drawn; CLICK_RUNS rounds (default 3).
# ENGINES (default "chromium firefox webkit") picks the engines.
# bench/web/page_timer.py does the measuring; what exactly each figure is,
# is said there. Figures are printed, never judged; the script fails only
# when it could not measure.
set -Eeuo pipefail
trap 'echo "bench/web/run.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/../.."

runs=${RUNS:-15}
click_runs=${CLICK_RUNS:-3}
engines=${ENGINES:-chromium firefox webkit}

scripts/install-packages.sh $(scripts/packages.sh web) $(sed -e 's/#.*//' bench/packages.txt | xargs)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$(scripts/build-web.sh 2>"$work/build.log" | tail -n 1) || { cat "$work/build.log" >&2; exit 1; }
floor=bench/web/floor.html

load_before=$(uptime | sed "s/^ *//")
# Debian's python, standard library only.
timer() { /usr/bin/python3 bench/web/page_timer.py "$@"; }
timer size "$page" >"$work/size"
# An engine that could not be measured is left out of the table and named
# below it; the script then fails.
measured=() failed=()
for engine in $engines; do
  if timer start-up "$engine" "$page" "$floor" "$runs" >"$work/start_up-$engine" 2>"$work/error-$engine" &&
     timer click "$engine" "$page" "$click_runs" >"$work/click-$engine" 2>"$work/error-$engine"; then
    measured+=("$engine")
  else
    failed+=("$engine")
  fi
done
engines=${measured[*]}
load_after=$(uptime | sed "s/^ *//")

median() { sort -n | awk '{v[NR]=$1} END {printf "%.1f\n", (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
# The median of one figure over the lines of a file that begin with a given word.
figure() { grep "^$2" "$work/$1" | grep -o "\\b$3=[-0-9.]*" | cut -d= -f2 | median; }
value() { grep -o "^$1=.*" "$work/size" | cut -d= -f2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f×", a / b}'; }
# 196755 -> "196,755 B"
bytes() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta;s/$/ B/'; }
share() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f%%", 100 * a / b}'; }
row() { printf '| %s ' "$@"; echo '|'; }
version() {
  case $1 in
    chromium) /usr/bin/chromium --version 2>/dev/null | head -1 ;;
    firefox) /usr/bin/firefox-esr --version 2>/dev/null | head -1 ;;
    webkit) echo "WebKitGTK $(dpkg-query -W -f '${Version}' libwebkit2gtk-4.1-0 2>/dev/null)" ;;
  esac
}

echo "Medians of $runs loads of each in turn (start-up), $click_runs rounds (full table)."
echo "Load before: $load_before"
echo "Load after:  $load_after"
for engine in $engines; do
  echo "$engine: $(version "$engine")"
  places=$(grep -o '^places=.*' "$work/start_up-$engine" | cut -d= -f2)
  [ "$places" = same ] && echo "  the floor's 13 controls stand where the page's do, Text1 focused in both (read in the browser)." ||
    echo "  the floor does not match the page: $places"
done
echo
row engine "start-up: page" "floor" "page / floor" "fastest page / fastest floor" "click on \"Найти\" to the first box drawn"
row --- --- --- --- --- ---
least() { grep "^$2" "$work/$1" | grep -o "\\b$3=[-0-9.]*" | cut -d= -f2 | sort -n | head -1; }
for engine in $engines; do
  p=$(figure "start_up-$engine" contestant=page painted_ms) f=$(figure "start_up-$engine" contestant=floor painted_ms)
  lp=$(least "start_up-$engine" contestant=page painted_ms) lf=$(least "start_up-$engine" contestant=floor painted_ms)
  row "$engine" "$p ms" "$f ms" "$(ratio "$p" "$f") (target ≤ 1.25×)" "$(ratio "$lp" "$lf")" \
    "$(figure "click-$engine" click_to_box_ms click_to_frame_ms) ms (target < 16 ms)"
done
echo
echo "Where the page's time goes (medians, ms; the floor's in brackets):"
row engine "to its script run, module decoded and unpacked" "compiled and instantiated" "C++ start, form built" "ready to the first frame drawn" "navigation to ready" "first contentful paint"
row --- --- --- --- --- --- ---
for engine in $engines; do
  s="start_up-$engine"
  row "$engine" "$(figure "$s" contestant=page script_ms)" "$(figure "$s" contestant=page compile_ms)" \
    "$(figure "$s" contestant=page main_ms)" \
    "$(figure "$s" contestant=page frame_ms) ($(figure "$s" contestant=floor frame_ms))" \
    "$(figure "$s" contestant=page ready_ms) ($(figure "$s" contestant=floor ready_ms))" \
    "$(figure "$s" contestant=page fcp_ms) ($(figure "$s" contestant=floor fcp_ms))"
done
echo
file=$(value file_bytes) wasm=$(value wasm_bytes)
row "size" "bytes" "share"
row --- --- ---
row "the file (target ≤ 131,072 B)" "$(bytes "$file")" "100%"
row "… the WebAssembly, packed, as base64" "$(bytes "$(value wasm_base64_bytes)")" "$(share "$(value wasm_base64_bytes)" "$file")"
row "… … unpacked: its code section" "$(bytes "$(value wasm_code_bytes)") of $(bytes "$wasm")" ""
row "… … unpacked: its data section" "$(bytes "$(value wasm_data_bytes)") of $(bytes "$wasm")" ""
row "… … unpacked: its other sections and header" "$(bytes "$(($(value wasm_other_bytes) + 8))") of $(bytes "$wasm")" ""
row "… the script" "$(bytes "$(value script_bytes)")" "$(share "$(value script_bytes)" "$file")"
row "… the markup and style" "$(bytes "$(value markup_bytes)")" "$(share "$(value markup_bytes)" "$file")"
row "the floor" "$(bytes "$(stat -c %s "$floor")")" ""
row "the file gzip-compressed, as a host may send it" "$(bytes "$(value file_gzip_bytes)")" ""
echo
echo "Other sections of the WebAssembly (bytes): $(value wasm_other | tr ',' ' ')."
for engine in $engines; do
  echo "$engine, each round's click: $(grep -o 'click_to_frame_ms=[0-9.]*' "$work/click-$engine" | cut -d= -f2 | xargs | sed 's/ / ms, /g') ms to the frame; 1001 people added in $(grep -o 'fill_s=[0-9.]*' "$work/click-$engine" | cut -d= -f2 | xargs | sed 's/ / s, /g') s."
done
for engine in "${failed[@]}"; do
  echo "$engine could not be measured: $(tail -n 1 "$work/error-$engine")"
done
[ ${#failed[@]} -eq 0 ]
