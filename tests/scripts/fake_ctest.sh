#!/usr/bin/env bash
# A stand-in for ctest, for the test of the verdict of scripts/test.sh. It
# prints the report ctest --output-on-failure prints for the tests in
# FAKE_CTEST_TESTS, each "name=outcome" where the outcome is pass, fail (a
# check failed) or tracer (LeakSanitizer's tracer crashed at the exit of a
# process whose tests passed), and exits 8 when one failed, as ctest does.
# With --rerun-failed it runs the tests the last run in that --test-dir
# failed, each now with the outcome FAKE_CTEST_RERUN (pass or fail). Each
# call appends "run" or "rerun" to the file FAKE_CTEST_CALLS.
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

tests=()
if [ "$rerun" = 1 ]; then
  echo rerun >>"$FAKE_CTEST_CALLS"
  while read -r name; do tests+=("$name=$FAKE_CTEST_RERUN"); done <"$dir/fake-failed"
else
  echo run >>"$FAKE_CTEST_CALLS"
  read -r -a tests <<<"$FAKE_CTEST_TESTS"
fi

echo "Test project $dir"
failed=()
: >"$dir/fake-failed"
total=${#tests[@]}
for i in "${!tests[@]}"; do
  name=${tests[$i]%%=*}
  outcome=${tests[$i]#*=}
  number=$((i + 1))
  echo "    Start $number: $name"
  case "$outcome" in
    pass) echo "$number/$total Test #$number: $name ..........   Passed    0.01 sec" ;;
    fail)
      echo "$number/$total Test #$number: $name ..........***Failed    0.01 sec"
      echo "[  FAILED  ] $name"
      echo ;;
    tracer)
      echo "$number/$total Test #$number: $name ..........***Failed    0.30 sec"
      echo "[  PASSED  ] 1 test."
      echo "Tracer caught signal 11: addr=0x0 pc=0x7f3a10e0 sp=0x7f3a0f00"
      echo "==4242==LeakSanitizer has encountered a fatal error."
      echo ;;
  esac
  if [ "$outcome" != pass ]; then
    failed+=("$(printf '\t%3d - %s (Failed)' "$number" "$name")")
    echo "$name" >>"$dir/fake-failed"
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
