#!/usr/bin/env bash
# Installs what is missing, builds and runs the tests.
#
#   scripts/test.sh            every test once: the quick stages, one build
#                              each of the Qt program (clang++), the
#                              Windows program (under Wine) and the page
#                              (under Node and in Chromium)
#   scripts/test.sh --all      every check, each once: the quick stages and
#                              the rest (what CI runs, .ci/run); the quick
#                              stages' tests run there with every core kept busy
#   scripts/test.sh STAGE...   the named stages of scripts/test-stages/, in
#                              turn, their output shown as it comes
#
# Each stage names in its header the package lists it needs ("# packages:"),
# about how long it takes on a 2-core machine ("# seconds:", so that the
# longest start first) and whether it is quick ("# quick"). Without named
# stages two run at a time (most of a GUI test's time is spent waiting for a
# window, not computing), each into its own log in build/stages/; a failed
# stage's log is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh

started=$SECONDS
case "${1:-}" in
  --all)
    mapfile -t stages < <(all_stages)
    export SAME_HEIGHT_LOADED=1
    ;;
  "")
    mapfile -t stages < <(quick_stages)
    ;;
  *)
    stages=("${@%.sh}")
    for stage in "${stages[@]}"; do
      [ -f "scripts/test-stages/$stage.sh" ] || { echo "no stage $stage in scripts/test-stages/" >&2; exit 2; }
    done
    ;;
esac

# The 32-bit (*-i386) lists need the i386 architecture: their stage adds it.
scripts/install-packages.sh $(scripts/packages.sh $(package_lists "${stages[@]}" | grep -v -- '-i386$'))

if [ $# -gt 0 ] && [ "$1" != --all ]; then
  for stage in "${stages[@]}"; do
    echo "=== $stage"
    bash "scripts/test-stages/$stage.sh"
  done
  exit 0
fi

status=0
run_two_at_a_time "${stages[@]}" || status=$?
echo "All stages: $((SECONDS - started)) s"
exit $status
