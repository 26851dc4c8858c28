#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for FUZZ_SECONDS seconds (default
# 60), starting from the seeds in tests/fuzz/corpus/<target>. Fails when any target finds a
# crash, a leak, a timeout or an out-of-memory; the input that caused it is kept under
# build/fuzz/findings/<target>/ and its path printed. To replay one:
#     build/fuzz/tests/fuzz/<target> <input>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
seconds="${FUZZ_SECONDS:-60}"
build="$root/build/fuzz"
targets=(fuzz_map_reader fuzz_picture fuzz_preferences)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DMV_FUZZ=ON -DMV_TESTS=OFF -DMV_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"  # what the fuzzer learnt, kept for the next run
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$build/logs"
    rm -rf "$findings"
    mkdir -p "$findings"
    echo "Fuzzing $target for ${seconds}s"
    # The memory limits bound every input; 10 s for one input is a hang.
    if "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -malloc_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$root/tests/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
    else
        failed+=("$target")
        echo "  FAILED: $target (the fuzzer's output follows; all of it is in $log)"
        tail -n 60 "$log" | sed "s/^/    /"
        for input in "$findings"/*; do
            [ -e "$input" ] && echo "  input that failed: $input"
        done
    fi
done

if [ "${#failed[@]}" -ne 0 ]; then
    echo "Fuzzing failed: ${failed[*]}"
    exit 1
fi
echo "Fuzzing passed: ${targets[*]}"
