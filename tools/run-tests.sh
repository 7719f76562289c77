#!/usr/bin/env bash
# Builds everything and runs every test:
#   1. the release build in build/, all tests (those that draw run under a virtual X server)
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
#   3. the editor's open/close-while-processing test with ThreadSanitizer in build-tsan/
#   4. every fuzz target (clang's libFuzzer) for a bounded time in build-fuzz/
#   5. the Windows x64 cross-build in build-windows/ (tools/build-windows.sh) and all tests under
#      Wine, with the through-bundle tests on the Windows bundle and the comparison of its renders
#      with the release build's
# Any failure, sanitizer report or fuzzer finding fails the run.
# QUILLON_STAGES picks stages (default "release asan tsan fuzz windows"); QUILLON_FUZZ_SECONDS sets
# the time each fuzz target runs (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
quillon_install_dependencies

jobs=$(nproc)
stages=${QUILLON_STAGES:-release asan tsan fuzz windows}
here=$(pwd)

passed=0
failed=0
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

run_ctest()
{
    local folder=$1
    shift
    quillon_xvfb_run ctest --test-dir "$folder" --output-on-failure --parallel "$jobs" --timeout 900 "$@" | tee "$summary"
    local total
    total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$summary" | tail -n 1)
    passed=$((passed + ${total:-0}))
}

stage()
{
    echo
    echo "==== $1"
}

for name in $stages; do
    case "$name" in
        release)
            stage "Release build and tests"
            cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
            cmake --build build --parallel "$jobs"
            run_ctest build
            ;;
        asan)
            stage "AddressSanitizer and UndefinedBehaviorSanitizer"
            cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DQUILLON_SANITIZE=address,undefined -DQUILLON_BUILD_BENCHMARKS=OFF
            cmake --build build-asan --parallel "$jobs"
            ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
            LSAN_OPTIONS="suppressions=$here/tools/sanitizers/lsan.supp:print_suppressions=0" \
            UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/tools/sanitizers/ubsan.supp" \
                run_ctest build-asan
            ;;
        tsan)
            stage "ThreadSanitizer: the editor opened and closed while audio runs"
            cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DQUILLON_SANITIZE=thread -DQUILLON_BUILD_BENCHMARKS=OFF \
                -DQUILLON_BUILD_TOOLS=OFF -DQUILLON_BUILD_PLUGIN=OFF
            cmake --build build-tsan --parallel "$jobs" --target ui_EditorTests
            TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tools/sanitizers/tsan.supp" \
                quillon_xvfb_run build-tsan/tests/ui/ui_EditorTests \
                    --gtest_filter='Editor.OpensAndClosesRepeatedlyWhileTheAudioThreadRuns'
            passed=$((passed + 1))
            ;;
        fuzz)
            stage "Fuzz targets"
            CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                -DQUILLON_BUILD_FUZZERS=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCHMARKS=OFF
            cmake --build build-fuzz --parallel "$jobs"
            bash fuzz/run-all.sh build-fuzz "${QUILLON_FUZZ_SECONDS:-60}"
            passed=$((passed + 3))
            ;;
        windows)
            stage "Windows x64 cross-build and tests under Wine"
            # The render comparison needs the release stage's Linux build.
            if [ -x build/tools/host/quillon-host ]; then
                QUILLON_LINUX_BUILD=build bash tools/build-windows.sh build-windows
            else
                bash tools/build-windows.sh build-windows
            fi
            run_ctest build-windows
            ;;
        *)
            echo "unknown stage: $name" >&2
            exit 2
            ;;
    esac
done

# Every stage stops the script on its first failure, so reaching this line means none failed.
echo
echo "all stages: $passed passed, $failed failed"
