#!/usr/bin/env bash
# The verdict of scripts/test.sh on the reports of a stand-in for ctest
# (fake_ctest.sh), printed as ctest prints them for a suite of 1000 tests: a
# real failure fails the run at once, beside a tracer crash too, and so does
# a run that lists no failed test (a test program that could not list its
# tests); a tracer crash alone has the failed tests run once more, and that
# run's verdict stands. Sources the script, so nothing is set up or built.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/test.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QZU_CTEST="$here/fake_ctest.sh"
export FAKE_CTEST_CALLS="$work/calls"

said="LeakSanitizer's tracer crashed; running the failed tests once more:"
failures=0

# check NAME TESTS RERUN_OUTCOME EXPECTED_STATUS EXPECTED_CALLS
check() {
  local name=$1 tests=$2 rerun=$3 expected_status=$4 expected_calls=$5
  local build="$work/$name"
  mkdir -p "$build"
  : >"$FAKE_CTEST_CALLS"
  local output status
  # Under the options the script itself runs with.
  output=$(set -euo pipefail; FAKE_CTEST_TESTS=$tests FAKE_CTEST_RERUN=$rerun run_suite "$build" -L x 2>&1)
  status=$?
  local calls
  calls=$(tr '\n' ' ' <"$FAKE_CTEST_CALLS")
  calls=${calls% }
  local problems=()
  [ "$status" = "$expected_status" ] || problems+=("status $status, expected $expected_status")
  [ "$calls" = "$expected_calls" ] || problems+=("ctest calls \"$calls\", expected \"$expected_calls\"")
  if [[ "$expected_calls" == *rerun* ]]; then
    [[ "$output" == *"$said"* ]] || problems+=("the retry is not announced")
  else
    [[ "$output" != *"$said"* ]] || problems+=("a retry is announced")
  fi
  [ -s "$build/ctest-last.log" ] || problems+=("no report kept in ctest-last.log")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: $(IFS=';'; echo "${problems[*]}")"
    echo "$output" | grep -v 'Filler\.' | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

#     case                            tests of the first run          rerun exit calls
check pass                            "A.x=pass B.y=pass"             pass  0    "run"
check real-failure                    "A.x=pass B.y=fail"             pass  1    "run"
check tracer-crash-alone              "A.x=tracer B.y=pass"           pass  0    "run rerun"
check tracer-crash-beside-a-failure   "A.x=tracer B.y=fail C.z=pass"  pass  1    "run"
check tracer-crash-then-a-failure     "A.x=tracer B.y=pass"           fail  1    "run rerun"
check a-program-lists-no-tests        "A.x=pass B.y=unlisted"         pass  1    "run"

[ "$failures" -eq 0 ]
