#!/usr/bin/env bash
# The Linux build's tests (what the clang stage runs through ctest: unit
# tests, GUI tests, the table of user actions on X11 and on Wayland) on a
# machine set up unlike the default one, as a contributor's may be:
# - fonts-noto-core's fonts, so that Fontconfig's sans-serif is Noto Sans,
#   not DejaVu Sans: the tests that measure text still do so with the stock
#   font (tests/fonts.conf.in), and the GUI tests check the captions on the
#   Noto desktops as well (a machine without the fonts skips that test: here
#   the skip fails the stage);
# - a German locale, LANG=de_DE.UTF-8, with its decimal comma (generated
#   where the machine lacks it, by scripts/lib/locales.sh);
# - a desktop session of the person's own (scripts/lib/person-desktop.sh):
#   DISPLAY, WAYLAND_DISPLAY and a session bus set, each watched. The stage
#   fails if any test, or the build, reached one of them.
# The fonts are unpacked from Debian's package into the stage's folder and
# installed for the user running the tests (XDG_DATA_HOME/fonts, where a
# user puts fonts of their own), not for the machine: in `scripts/test.sh
# --all` the stage running beside this one keeps the machine's default font
# throughout, and a contributor's desktop keeps theirs after the run. The
# package turns on no Fontconfig rule of its own (its one snippet lies in
# conf.avail), so Fontconfig resolves the same either way; the stage checks
# that sans-serif is Noto Sans before it builds. Built once, in a folder of
# its own, with clang++ as the clang stage but without debug information.
# packages: build clang test program-tests another-machine
# seconds: 420
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/locales.sh
source scripts/lib/person-desktop.sh
started=$SECONDS

folder=$PWD/build/another-machine
locale=de_DE.UTF-8

fail() {
  echo "25-another-machine: $*" >&2
  exit 1
}

# fonts-noto-core's fonts in the folder, from the package in Debian's archive.
unpack_noto_fonts() { # FOLDER
  [ ! -f "$1/noto/NotoSans-Regular.ttf" ] || return 0
  local download=$folder/download
  rm -rf "$download"
  mkdir -p "$download" "$1"
  if ! (cd "$download" && apt-get download -q fonts-noto-core >/dev/null 2>&1); then
    # A machine whose package lists were never read (a fresh container).
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    (cd "$download" && apt-get download -q fonts-noto-core >/dev/null)
  fi
  dpkg-deb -x "$download"/fonts-noto-core_*.deb "$download/root"
  mv "$download/root/usr/share/fonts/truetype/noto" "$1/noto"
  rm -rf "$download"
}

ensure_locales "$locale"
unpack_noto_fonts "$folder/data/fonts"
export XDG_DATA_HOME=$folder/data
fc-cache "$XDG_DATA_HOME/fonts"
sans_serif=$(fc-match -f '%{family[0]}' sans-serif)
[ "$sans_serif" = "Noto Sans" ] || fail "sans-serif is $sans_serif here, not Noto Sans"

mapfile -t locale_settings < <(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')
unset LANGUAGE "${locale_settings[@]}"
export LANG=$locale
trap stop_person_desktop EXIT
start_person_desktop "$folder/person"
echo "fonts: sans-serif is $sans_serif; locale: LANG=$LANG (decimal separator \"$(LC_ALL=$LANG locale decimal_point)\")"

build=$folder/build
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSAME_HEIGHT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$folder/ctest.log" || status=$?
if grep -q 'EveryCaptionFitsOnTheNotoDesktops (Skipped)' "$folder/ctest.log"; then
  echo "the captions were not checked on the Noto desktops: the fonts are not in effect"
  status=1
fi
person_desktop_untouched || status=1
echo "another-machine stage: $((SECONDS - started)) s"
exit "$status"
