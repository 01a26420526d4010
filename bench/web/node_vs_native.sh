#!/usr/bin/env bash
# The headless demo's frame cost, the wasm build under Node.js against the
# native build, on the same seeds in one run: frame median and p99 of each,
# and wasm's as a multiple of native's.
# bench/web/node_vs_native.sh [NATIVE_KORVO] [WEB_BUILD_DIR] [SEEDS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
korvo=${1:-$root/build/korvo}
web=${2:-$root/build-web}
shift 2 2>/dev/null || shift $#
seeds=("${@:-3 5 8 11 13}")
read -r -a seeds <<< "${seeds[*]}"

figures() {  # the closing line's median and p99 in microseconds
    sed -n 's/^frames [0-9]*, wall .* s, frame median \([0-9]*\) us, p99 \([0-9]*\) us$/\1 \2/p'
}

printf '%6s %14s %14s %14s %14s %8s %8s\n' seed "native median" "native p99" "wasm median" "wasm p99" median p99
for seed in "${seeds[@]}"; do
    read -r nm np < <("$korvo" --headless --seed "$seed" --matches 3 | figures)
    read -r wm wp < <(cd "$web" && node --no-experimental-fetch korvo.js --headless --seed "$seed" --matches 3 | figures)
    awk -v s="$seed" -v nm="$nm" -v np="$np" -v wm="$wm" -v wp="$wp" \
        'BEGIN { printf "%6s %11s us %11s us %11s us %11s us %7.2fx %7.2fx\n", s, nm, np, wm, wp, wm / nm, wp / np }'
done
