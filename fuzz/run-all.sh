#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on a copy of its seed corpus for a bounded time:
#   bash fuzz/run-all.sh <build-folder> [seconds-per-target]
# Fails on any crash, leak, sanitizer report or failed check; prints how many inputs each target ran.
set -euo pipefail
build=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in state preset vst3_state; do
    program=$(find "$build" -type f -name "quillon_fuzz_$target" -perm -u+x | head -n 1)
    if [ -z "$program" ]; then
        echo "quillon_fuzz_$target was not built" >&2
        status=1
        continue
    fi
    mkdir -p "$work/$target"
    cp "$here/corpus/$target/"* "$work/$target/"
    echo "== quillon_fuzz_$target for ${seconds}s"
    if ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       LSAN_OPTIONS="suppressions=$here/../tools/sanitizers/lsan.supp:print_suppressions=0" \
       "$program" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
           -print_final_stats=1 -artifact_prefix="$work/$target-" "$work/$target" > "$work/$target.log" 2>&1; then
        runs=$(grep -E "stat::number_of_executed_units" "$work/$target.log" | awk '{print $2}')
        echo "quillon_fuzz_$target: ${runs:-?} inputs, no findings"
    else
        echo "quillon_fuzz_$target FAILED:" >&2
        tail -n 60 "$work/$target.log" >&2
        status=1
    fi
done
exit $status
