#!/usr/bin/env bash
# The wasm build plays the same seeded matches as the native one: the
# headless demo under Node.js traces them byte for byte as korvo does.
# Arguments: the native korvo, the web build's folder, a folder for the traces.
set -euo pipefail
korvo=$1
web=$2
out=$3
mkdir -p "$out"
[ -f "$web/korvo.js" ] || { echo "no web build in $web: run scripts/build-web.sh" >&2; exit 1; }

for seed in 3 8; do
    native="$out/native-seed$seed.jsonl"
    wasm="$out/wasm-seed$seed.jsonl"
    log="$out/wasm-seed$seed.log"
    "$korvo" --headless --seed "$seed" --matches 2 --trace "$native" > /dev/null
    # This emscripten's loader would fetch() its files; Node.js must read them from disk instead.
    (cd "$web" && node --no-experimental-fetch korvo.js --headless --seed "$seed" --matches 2 --trace /dev/stdout) > "$log" ||
        { echo "the wasm build's headless run failed (seed $seed)" >&2; cat "$log" >&2; exit 1; }
    grep '^{' "$log" > "$wasm" || true
    [ -s "$native" ] || { echo "the native run traced nothing (seed $seed)" >&2; exit 1; }
    grep -q '^frames [0-9]*, wall .* s, frame median [0-9]* us, p99 [0-9]* us$' "$log" ||
        { echo "the wasm build's run printed no frame figures (seed $seed)" >&2; exit 1; }
    if ! cmp -s "$native" "$wasm"; then
        echo "seed $seed traced a different game in wasm than natively; first difference:" >&2
        diff "$native" "$wasm" | head -n 6 >&2
        exit 1
    fi
    echo "seed $seed: $(wc -l < "$native") trace lines, the same in wasm and natively"
done
