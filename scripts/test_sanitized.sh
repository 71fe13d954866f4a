#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UBSan into build-asan/ (a
# folder of its own, so the normal build stays as it is; no benchmarks)
# and runs them all. The first report of either sanitizer ends the program
# with an error, so any finding fails its test and the run.
source "$(dirname "$0")/common.sh"
numyra_install

NUMYRA_ASAN_BUILD="$NUMYRA_ROOT/build-asan"
export CCACHE_BASEDIR="$NUMYRA_ROOT" CCACHE_NOHASHDIR=1
if [ ! -f "$NUMYRA_ASAN_BUILD/build.ninja" ]; then
  cmake -S "$NUMYRA_ROOT" -B "$NUMYRA_ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNUMYRA_SANITIZE=ON -DNUMYRA_BENCH=OFF
fi
cmake --build "$NUMYRA_ASAN_BUILD" --parallel "$(nproc)"

# LeakSanitizer stays on, without suppressions: the whole suite, Qt,
# fontconfig and the offscreen platform included, runs without a leak
# report, so any leak is one of ours and fails. Should a library we do not
# own ever report one, a suppressions file naming only that library goes
# into scripts/ and LSAN_OPTIONS; our own code is never suppressed.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$NUMYRA_ASAN_BUILD" --output-on-failure --parallel "$(nproc)" --timeout 300
