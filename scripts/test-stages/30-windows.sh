#!/usr/bin/env bash
# The Windows program: everything cross-compiled for 32-bit Windows with
# MinGW-w64 (the program, its tests and its benchmarks), its file checked, and
# its unit, window and whole-program tests run under Wine, in a fresh Wine
# prefix, on a virtual X display. Where this machine's kernel runs no 32-bit
# programs (and so no 32-bit Wine), the 32-bit build is still made whole, and
# the tests run on the same code built for 64-bit Windows, under 64-bit Wine
# (the table of user actions calls that run "win64", the 32-bit one "win32":
# where Wine fails the one and not the other, the table says so for it alone).
#
# SAME_HEIGHT_NO_32BIT=1 takes the second way on a machine that could run the
# first, to try that way; nothing else sets it. In the full run the tests run
# with every core kept busy (scripts/lib/load.sh).
# packages: windows windows-i386 windows-wine64 program-tests loaded
# seconds: 700
# quick
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/load.sh
started=$SECONDS

# Wine runs 32-bit Windows programs through Debian's i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" dpkg --add-architecture i386
fi
# The whole-program run of the user-action table drives Wine's windows with
# the same X tools as the Qt build's.
scripts/install-packages.sh $(scripts/packages.sh windows windows-i386 windows-wine64 program-tests loaded)

# Whether the kernel runs 32-bit programs: Debian's 32-bit Wine loader, itself
# one, starts. (The wine command would fall back to the 64-bit loader.)
runs_32bit_programs() {
  [ "${SAME_HEIGHT_NO_32BIT:-}" != 1 ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}

build_32bit() {
  cmake -S . -B build/windows --toolchain cmake/mingw-w64-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/windows -j "$(nproc)"
}

build=build/windows
build_32bit_job=
if runs_32bit_programs; then
  build_32bit
else
  echo "This kernel runs no 32-bit programs: the tests run on a 64-bit build under 64-bit Wine."
  build=build/windows64
  cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)"
  # The 32-bit build is made while the tests run, which mostly wait on
  # Wine's windows; it is checked once both are done.
  build_32bit >build/windows-32bit.log 2>&1 &
  build_32bit_job=$!
  # Should the tests fail, the stage still ends after that build, not
  # leaving it to run on behind it.
  trap 'wait' EXIT
fi

# A fresh Wine prefix on every run, made once below.
export WINEPREFIX="$PWD/$build/wine-prefix"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"

# The prefix is made before the tests start (run-under-wine makes it when
# it is missing); the Wine server and everything it started end with the
# tests, before the X display they draw on, which does not reset when its
# last client leaves, so that a client connecting just then is not refused.
under_load xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c '
  status=0
  "$0/run-under-wine" cmd /c exit || status=$?
  [ $status -ne 0 ] || ctest --test-dir "$0" --output-on-failure -j "$(nproc)" || status=$?
  wineserver -k 2>/dev/null || true
  exit $status' "$build"

if [ -n "$build_32bit_job" ]; then
  wait "$build_32bit_job" || { cat build/windows-32bit.log; echo "the 32-bit build failed"; exit 1; }
  cmake -DEXE=build/windows/bin/same-height.exe -DOBJDUMP=i686-w64-mingw32-objdump \
    -P tests/program/win32/check_exe.cmake
  echo "the 32-bit build of every target is made"
fi

echo "Windows stage: $((SECONDS - started)) s"
