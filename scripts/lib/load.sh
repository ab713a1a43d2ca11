# Runs the tests of a stage with every core kept busy when the run asks for
# it (SAME_HEIGHT_LOADED=1, as scripts/test.sh --all sets): a test whose
# verdict rests on timing rather than on an event fails there first. Source it.

under_load() { # COMMAND...
  if [ "${SAME_HEIGHT_LOADED:-}" != 1 ]; then
    "$@"
    return
  fi
  echo "with every core kept busy (stress-ng --cpu $(nproc))"
  stress-ng --cpu "$(nproc)" --cpu-load 100 --quiet &
  local load=$! status=0
  "$@" || status=$?
  kill "$load" 2>/dev/null || true
  wait "$load" 2>/dev/null || true
  return $status
}
