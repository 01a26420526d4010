#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# while: scripts/fuzz.sh [SECONDS [TARGET...]] (default 30 s each, every
# target). Inputs that crash or break a property are kept in
# build-fuzz/findings/TARGET/ and make the script fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(template tuning name_file preferences resource_path sprite)
fi
dir=${KORVO_FUZZ_BUILD_DIR:-$root/build-fuzz}

"$root/scripts/install-deps.sh"
CC=clang-14 CXX=clang++-14 "$root/scripts/build.sh" "$dir" -DKORVO_FUZZ=ON -DKORVO_TESTS=OFF \
    -DKORVO_BENCHMARKS=OFF

# Seeds: the small corpora in the repository, and for the readers of content
# files the shipped content itself.
seeds_for() {
    echo "$root/fuzz/corpus/$1"
    case $1 in
        template | tuning | sprite) echo "$root/content" ;;
        name_file) echo "$root/content/TextData" ;;
    esac
}

failed=0
for target in "${targets[@]}"; do
    work="$dir/corpus/$target"
    findings="$dir/findings/$target"
    mkdir -p "$work" "$findings"
    log="$dir/fuzz-$target.log"
    mapfile -t seeds < <(seeds_for "$target")
    status=0
    ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}" \
        "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -dict="$root/fuzz/json.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work" "${seeds[@]}" > "$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    found=$(find "$findings" -type f | wc -l)
    echo "fuzz_$target: ${runs:-0} runs in ${seconds} s, $found finding(s), exit $status"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        tail -n 40 "$log" >&2
    fi
done
exit $failed
