#!/usr/bin/env bash
# A stand-in for ctest, for the test of the verdict of scripts/test.sh. It
# prints the report ctest --output-on-failure prints, its status lines padded
# as ctest pads them, for a suite of FAKE_CTEST_SUITE tests (1000 unless
# set): first the tests in FAKE_CTEST_TESTS, each "name=outcome" where the
# outcome is pass, fail (a check failed), tracer (LeakSanitizer's tracer
# crashed at the exit of a process whose tests passed) or unlisted (the test
# program could not list its tests), then passing ones named Filler.N. A
# program that cannot list its tests stops the run before any test, with
# ctest's error, and no list of failed tests is kept. Exits 8 when a test
# failed or one could not be listed, as ctest does. With --rerun-failed it
# runs the tests the last run in that --test-dir failed, each now with the
# outcome FAKE_CTEST_RERUN (pass or fail); where the last run kept no list,
# every test, as ctest does. Each call appends "run" or "rerun" to the file
# FAKE_CTEST_CALLS.
set -euo pipefail

dir=.
rerun=0
while [ $# -gt 0 ]; do
  case "$1" in
    --test-dir) dir=$2; shift 2 ;;
    --rerun-failed) rerun=1; shift ;;
    *) shift ;;
  esac
done

read -r -a named <<<"$FAKE_CTEST_TESTS"
suite=${FAKE_CTEST_SUITE:-1000}
# The tests this call runs: their numbers in the suite, names and outcomes.
numbers=()
names=()
outcomes=()
add() { numbers+=("$1"); names+=("$2"); outcomes+=("$3"); }
if [ "$rerun" = 1 ]; then
  echo rerun >>"$FAKE_CTEST_CALLS"
else
  echo run >>"$FAKE_CTEST_CALLS"
fi
if [ "$rerun" = 1 ] && [ -f "$dir/fake-failed" ]; then
  while read -r number name; do add "$number" "$name" "$FAKE_CTEST_RERUN"; done <"$dir/fake-failed"
else
  for i in "${!named[@]}"; do
    outcome=${named[$i]#*=}
    [ "$rerun" = 1 ] && outcome=$FAKE_CTEST_RERUN
    add $((i + 1)) "${named[$i]%%=*}" "$outcome"
  done
  for ((n = ${#named[@]} + 1; n <= suite; ++n)); do add "$n" "Filler.$n" pass; done
fi

echo "Test project $dir"
rm -f "$dir/fake-failed"
for i in "${!names[@]}"; do
  [ "${outcomes[$i]}" = unlisted ] || continue
  name=${names[$i]}
  cat >&2 <<EOF
CMake Error at /usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake:112 (message):
  Error running test executable.

    Path: '$dir/tests/$name'
    Result: Subprocess aborted
    Output:
      Tracer caught signal 11: addr=0x0 pc=0x7f3a10e0 sp=0x7f3a0f00
      ==4242==LeakSanitizer has encountered a fatal error.

Call Stack (most recent call first):
  $dir/tests/$name[1]_include.cmake:5 (include)
  CTestTestfile.cmake:7 (include)


EOF
  echo "Errors while running CTest" >&2
  exit 8
done

# ctest pads the count to the width of the number of tests run, and the test
# numbers to that of the largest number in the suite.
total=${#names[@]}
count_width=${#total}
number_width=${#suite}
failed=()
: >"$dir/fake-failed"
for i in "${!names[@]}"; do
  number=${numbers[$i]}
  name=${names[$i]}
  outcome=${outcomes[$i]}
  printf '%*s%*d: %s\n' $((2 * count_width + 8)) "Start " "$number_width" "$number" "$name"
  printf -v status '%*d/%d Test %*s: %s ' "$count_width" $((i + 1)) "$total" $((number_width + 1)) "#$number" "$name"
  case "$outcome" in
    pass) echo "$status..........   Passed    0.01 sec" ;;
    fail)
      echo "$status..........***Failed    0.01 sec"
      echo "[  FAILED  ] $name"
      echo ;;
    tracer)
      echo "$status..........***Failed    0.30 sec"
      echo "[  PASSED  ] 1 test."
      echo "Tracer caught signal 11: addr=0x0 pc=0x7f3a10e0 sp=0x7f3a0f00"
      echo "==4242==LeakSanitizer has encountered a fatal error."
      echo ;;
  esac
  if [ "$outcome" != pass ]; then
    printf -v line '\t%3d - %s (Failed)' "$number" "$name"
    failed+=("$line")
    echo "$number $name" >>"$dir/fake-failed"
  fi
done
echo
echo "$(( (total - ${#failed[@]}) * 100 / total ))% tests passed, ${#failed[@]} tests failed out of $total"
[ ${#failed[@]} -eq 0 ] && exit 0
echo
echo "The following tests FAILED:"
printf '%s\n' "${failed[@]}"
echo "Errors while running CTest"
exit 8
