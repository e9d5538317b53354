#!/usr/bin/env bash
# Runs the engine and raterix-cli suites under AddressSanitizer and UndefinedBehaviorSanitizer,
# then every fuzz target for a bounded time on a copy of its seed corpus. Exits non-zero on any
# failure; a fuzz finding is kept under <fuzz build dir>/findings/.
#   tools/robustness.sh [all|sanitize|fuzz]     (default all)
# Environment:
#   RATERIX_FUZZ_SECONDS   run time of each fuzz target (default 60)
#   RATERIX_ASAN_DIR       sanitizer build directory (default build-asan)
#   RATERIX_FUZZ_DIR       fuzz build directory (default build-fuzz)
#   RATERIX_JOBS           parallel build jobs and fuzz targets at once (default nproc)
# Needs clang-14 and libclang-rt-14-dev for the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

MODE=${1:-all}
ASAN_DIR=${RATERIX_ASAN_DIR:-build-asan}
FUZZ_DIR=${RATERIX_FUZZ_DIR:-build-fuzz}
FUZZ_SECONDS=${RATERIX_FUZZ_SECONDS:-60}
JOBS=${RATERIX_JOBS:-$(nproc)}
FUZZ_TARGETS=(paste_text read_number read_delimited read_workbook)

# Larger pastes are covered by the unit tests; short inputs keep the executions many. The
# workbook seeds are whole archives of a few kilobytes.
declare -A FUZZ_MAX_LEN=([paste_text]=1024 [read_number]=0 [read_delimited]=4096
    [read_workbook]=16384)
# The file readers run for a shorter time, at most this many seconds each.
declare -A FUZZ_MAX_SECONDS=([read_delimited]=30 [read_workbook]=30)

fuzz_seconds() {
    local cap=${FUZZ_MAX_SECONDS[$1]:-$FUZZ_SECONDS}
    echo $((cap < FUZZ_SECONDS ? cap : FUZZ_SECONDS))
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

say() {
    printf '\n== %s\n' "$*"
}

run_sanitized_suites() {
    say "engine and raterix-cli suites under ASan + UBSan ($ASAN_DIR)"
    cmake --preset asan -B "$ASAN_DIR"
    cmake --build "$ASAN_DIR" --parallel "$JOBS"
    ctest --test-dir "$ASAN_DIR" --output-on-failure --parallel "$JOBS"
}

build_fuzz_targets() {
    say "fuzz targets ($FUZZ_DIR)"
    if ! command -v clang++-14 >/dev/null; then
        echo "clang++-14 is missing: apt-get install clang-14 libclang-rt-14-dev" >&2
        return 1
    fi
    cmake --preset fuzz -B "$FUZZ_DIR"
    cmake --build "$FUZZ_DIR" --parallel "$JOBS"
}

# Starts one target in the background ($! is its process); log and findings go to $work.
start_fuzz_target() {
    local target=$1 work=$2
    mkdir -p "$work/$target/corpus" "$work/$target/findings"
    cp fuzz/corpus/"$target"/* "$work/$target/corpus/"
    "$FUZZ_DIR/fuzz/fuzz_$target" \
        -max_total_time="$(fuzz_seconds "$target")" -timeout=10 -rss_limit_mb=2048 \
        -max_len="${FUZZ_MAX_LEN[$target]}" -dict="fuzz/$target.dict" \
        -artifact_prefix="$work/$target/findings/" -print_final_stats=1 \
        "$work/$target/corpus" >"$work/$target/log" 2>&1 &
}

# Prints the executions of a finished target; keeps and shows its findings when it failed.
report_fuzz_target() {
    local target=$1 work=$2 status=$3
    local executions
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -1)
    echo "fuzz_$target: ${executions:-unknown} executions in $(fuzz_seconds "$target") s, exit status $status"
    if [ "$status" -ne 0 ]; then
        mkdir -p "$FUZZ_DIR/findings/$target"
        cp "$work/$target/findings/"* "$FUZZ_DIR/findings/$target/" 2>/dev/null || true
        tail -n 60 "$work/$target/log"
        echo "fuzz_$target failed; findings kept in $FUZZ_DIR/findings/$target" >&2
    fi
}

run_fuzz_targets() {
    build_fuzz_targets
    say "fuzzing each target for ${FUZZ_SECONDS} s, ${JOBS} at once"
    local failed=0 i status
    FUZZ_WORK=$(mktemp -d)
    trap 'rm -rf "$FUZZ_WORK"' EXIT
    local work=$FUZZ_WORK
    local -a running=() names=()
    for target in "${FUZZ_TARGETS[@]}"; do
        start_fuzz_target "$target" "$work"
        running+=("$!")
        names+=("$target")
        if [ "${#running[@]}" -ge "$JOBS" ]; then
            status=0
            wait "${running[0]}" || status=$?
            report_fuzz_target "${names[0]}" "$work" "$status"
            [ "$status" -eq 0 ] || failed=1
            running=("${running[@]:1}")
            names=("${names[@]:1}")
        fi
    done
    for i in "${!running[@]}"; do
        status=0
        wait "${running[$i]}" || status=$?
        report_fuzz_target "${names[$i]}" "$work" "$status"
        [ "$status" -eq 0 ] || failed=1
    done
    return "$failed"
}

case "$MODE" in
all)
    run_sanitized_suites
    run_fuzz_targets
    ;;
sanitize)
    run_sanitized_suites
    ;;
fuzz)
    run_fuzz_targets
    ;;
*)
    echo "usage: tools/robustness.sh [all|sanitize|fuzz]" >&2
    exit 2
    ;;
esac
say "robustness: all passed"
