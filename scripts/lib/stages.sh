# The test stages of scripts/test-stages/ and how scripts/test.sh runs them.
# Source it.

stage_folder=scripts/test-stages

# Every stage, the longest first, so that two lanes end close together.
all_stages() {
  local stage
  for stage in "$stage_folder"/*.sh; do
    printf '%s %s\n' "$(stage_field "$stage" seconds)" "$(basename "$stage" .sh)"
  done | sort -rn | cut -d' ' -f2
}

# The stages marked quick, the longest first.
quick_stages() {
  local stage
  for stage in $(all_stages); do
    if grep -qx '# quick' "$stage_folder/$stage.sh"; then echo "$stage"; fi
  done
}

# A "# NAME: value" line of a stage's header.
stage_field() { # FILE NAME
  sed -n "s/^# $2: //p" "$1" | head -n 1
}

# The package lists the stages name, each once.
package_lists() { # STAGE...
  local stage
  for stage in "$@"; do stage_field "$stage_folder/$stage.sh" packages; done | xargs -n1 | sort -u
}

# The lines of a stage's log that count what it ran ("tally: ..."), such as
# the rows of the table passed and failed in each browser engine.
tallies() { # LOG
  sed -n 's/^tally: /        /p' "$1"
}

# Runs one stage into its log and says how it ended; a failed stage's log
# ends the report.
run_stage() { # STAGE
  local stage=$1 log=build/stages/$1.log started=$SECONDS
  if bash "$stage_folder/$stage.sh" >"$log" 2>&1; then
    echo "passed  $stage ($((SECONDS - started)) s)"
    tallies "$log"
  else
    echo "FAILED  $stage ($((SECONDS - started)) s); the end of $log:"
    tallies "$log"
    tail -n 80 "$log" | sed 's/^/    /'
    touch "build/stages/$stage.failed"
    return 1
  fi
}

# Runs the stages two at a time, in the order given; fails when any failed.
run_two_at_a_time() { # STAGE...
  local stage failed=()
  mkdir -p build/stages
  rm -f build/stages/*.failed
  for stage in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n || true; done
    echo "started $stage"
    run_stage "$stage" &
  done
  wait || true
  for stage in "$@"; do
    [ ! -e "build/stages/$stage.failed" ] || failed+=("$stage")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED stages: ${failed[*]}"
    return 1
  fi
  echo "every stage passed: $*"
}
