#!/usr/bin/env bash
# Instruction-count gate: runs a program under callgrind, counting only inside one function, and fails
# when the count (Ir) exceeds a budget. Counts hardly depend on the machine's load, unlike times, so a
# gate on them holds on a shared CI machine.
# Usage: scripts/callgrind_gate.sh BUDGET FUNCTION PROGRAM [ARG...]
#   BUDGET    the most instructions allowed
#   FUNCTION  callgrind's --toggle-collect pattern: only calls of it are counted (setup outside is not)
# One OpenMP thread and the benchmarks' small size, so that the count is the same from run to run.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BUDGET FUNCTION PROGRAM [ARG...]" >&2
  exit 2
fi
budget=$1
function=$2
shift 2
case $budget in
  '' | *[!0-9]*) echo "callgrind gate: the budget '$budget' is not a whole number" >&2; exit 2 ;;
esac
if ! command -v valgrind >/dev/null 2>&1; then
  echo "callgrind gate: valgrind is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

out=$(mktemp "${TMPDIR:-/tmp}/callgrind.XXXXXX")
log=$(mktemp "${TMPDIR:-/tmp}/callgrind-log.XXXXXX")
trap 'rm -f "$out" "$log"' EXIT

export OMP_NUM_THREADS=1 TAVRO_BENCH_SMALL=1
# Once natively first: whatever the program caches on disk for later runs (the synthetic arches) is then
# made with the machine's own arithmetic rather than callgrind's emulation of it, which rounds differently.
status=0
"$@" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -q "ERROR OCCURRED" "$log"; then
  cat "$log"
  echo "callgrind gate: the program failed natively (exit $status)" >&2
  exit 1
fi
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$function" "$@" >"$log" 2>&1 || status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
  echo "callgrind gate: the program failed under callgrind (exit $status)" >&2
  exit 1
fi
# A benchmark reports a wrong result through SkipWithError and still exits 0.
if grep -q "ERROR OCCURRED" "$log"; then
  echo "callgrind gate: the benchmark reported an error" >&2
  exit 1
fi

# "summary:" holds the totals of the counted events (Ir first); older files write "totals:" instead.
measured=$(awk '$1 == "summary:" || $1 == "totals:" { print $2; exit }' "$out")
echo "callgrind gate: measured ${measured:-none} instructions, budget $budget"
# No count, or none at all, means the function was never entered: a renamed function or a filter that
# matches no case would otherwise pass every time.
case $measured in
  '' | *[!0-9]* | 0)
    echo "callgrind gate: nothing was counted; does '$function' match a function that runs?" >&2
    exit 1
    ;;
esac
if [ "$measured" -gt "$budget" ]; then
  echo "callgrind gate: over budget by $((measured - budget)) instructions" >&2
  exit 1
fi
