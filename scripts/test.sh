#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   bash scripts/test.sh              the whole suite in ./build
#   bash scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan, in ./build-asan
#   bash scripts/test.sh --tsan       the same under ThreadSanitizer, in ./build-tsan
#   --werror (with any of the above)  any compiler warning stops the build, as in CI
# Arguments after "--" go to ctest (e.g. -- -L textlib).
#
# Sourced instead of run, the script only defines run_suite, the run of the
# tests and its verdict, and sets up and builds nothing: the verdict's own
# test drives it that way, with a stand-in for ctest in QZU_CTEST.

# Whether every test that failed in the ctest report $1 failed by
# LeakSanitizer's tracer crash (and at least one failed). The report is the
# one --output-on-failure prints: a test's output follows its status line,
# and the failed tests are listed by number at the end.
only_tracer_crashes() {
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      current = $0
      sub(/^ *[0-9]+\/[0-9]+ Test +#/, "", current)
      sub(/:.*/, "", current)
      next
    }
    /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ { current = ""; next }
    /^The following tests FAILED:/ { listing = 1; current = ""; next }
    listing && /^[ \t]*[0-9]+ - / {
      number = $0
      sub(/^[ \t]*/, "", number)
      sub(/ .*/, "", number)
      failed[number] = 1
      ++count
      next
    }
    current != "" && /Tracer caught signal/ { tracer[current] = 1 }
    END {
      if (count == 0) exit 1
      for (number in failed) if (!(number in tracer)) exit 1
      exit 0
    }
  ' "$1"
}

# Runs the tests of the build folder $1 (ctest, or the command in QZU_CTEST)
# with the other arguments, keeps the report in $1/ctest-last.log and returns
# the verdict: 0 when every test passed. LeakSanitizer's own thread tracer
# now and then crashes at a process's exit under load ("Tracer caught signal
# 11"), after every test in it passed: a known fault of the tool, not a leak.
# Only when that is the whole of the failures are the failed tests run once
# more, and said so; the verdict is then that run's. Any other failure
# stands at once, beside a tracer crash too.
run_suite() {
  local build=$1
  shift
  local ctest=${QZU_CTEST:-ctest}
  local log="$build/ctest-last.log"
  if (set -o pipefail; "$ctest" --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" 2>&1 | tee "$log"); then
    return 0
  fi
  if only_tracer_crashes "$log"; then
    echo "LeakSanitizer's tracer crashed; running the failed tests once more:"
    if "$ctest" --test-dir "$build" --output-on-failure --rerun-failed "$@"; then return 0; fi
  fi
  return 1
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then return 0; fi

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
# The script's status is the suite's verdict.
run_suite "$build" "$@"
