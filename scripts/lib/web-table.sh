# Runs the table of user actions on the page in one browser engine and says
# how many rows passed and failed there, in a "tally:" line that the stage's
# verdict shows (scripts/lib/stages.sh). Source it after load.sh.

declare -A engines=([web]=Chromium [web-firefox]="Firefox ESR" [web-webkit]=WebKitGTK)

run_table_in() { # BUILD PAGE
  local build=$1 page=$2 log status=0
  log=$(mktemp)
  under_load /usr/bin/python3 tests/program/run_user_actions.py "$build" "$page" | tee "$log" ||
    status=$?
  echo "tally: ${engines[$build]} ($build): $(tail -n 1 "$log")"
  rm -f "$log"
  return $status
}
