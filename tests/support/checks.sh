# Named checks for the shell tests: each passes or fails on its own, and the run ends with a
# summary whose status says whether any failed. Sourced, not run.
passes=0
fails=0

check() {  # check NAME CONDITION-COMMAND...
  local name="$1"
  shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $name"; fails=$((fails + 1)); fi
}

# The summary line; succeeds when no check failed.
report_checks() {
  echo "$passes passed, $fails failed"
  [ "$fails" -eq 0 ]
}

# A step the rest depends on failed: shows its log's end, the summary with this failure, and
# ends the run.
stop() {  # stop WHAT LOG
  echo "FAILED: $1"
  [ -f "$2" ] && tail -n 40 "$2"
  echo "$passes passed, $((fails + 1)) failed"
  exit 1
}
