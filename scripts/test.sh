#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   bash scripts/test.sh              the whole suite in ./build
#   bash scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan, in ./build-asan
#   bash scripts/test.sh --tsan       the same under ThreadSanitizer, in ./build-tsan
#   --werror (with any of the above)  any compiler warning stops the build, as in CI
# Arguments after "--" go to ctest (e.g. -- -L textlib).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=build
flags=()
werror=OFF
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize)
      build=build-asan; flags+=(-DQZU_SANITIZE=ON -DQZU_BUILD_BENCH=OFF); shift
      export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" ;;
    --tsan)
      build=build-tsan; flags+=(-DQZU_TSAN=ON -DQZU_BUILD_BENCH=OFF); shift
      # QProcess starts programs through a vfork-style clone, which the tool
      # takes for a fork of a threaded process: the parent goes on threading.
      export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:die_after_fork=0${TSAN_OPTIONS:+:$TSAN_OPTIONS}" ;;
    --werror) werror=ON; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
# Said every time, so that a CI run does not leave the option on for the next
# plain run in the same folder.
flags+=(-DQZU_WARNINGS_AS_ERRORS=$werror)

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
log="$build/ctest-last.log"
if ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee "$log"; then exit 0; fi
# LeakSanitizer's own thread tracer now and then crashes at a process's exit
# under load ("Tracer caught signal 11"), after every test in it passed: a
# known fault of the tool, not a leak. Only then are the failed tests run
# once more, and said so; any other failure stands.
if grep -q "Tracer caught signal" "$log"; then
  echo "LeakSanitizer's tracer crashed; running the failed tests once more:"
  ctest --test-dir "$build" --output-on-failure --rerun-failed "$@"
  exit $?
fi
exit 1
