#!/usr/bin/env bash
# Plays two whole matches headless with the autopilot, from the loading
# screen to the lobby after the second result, and checks the run's output
# and its event trace.
# Arguments: the korvo executable and a folder for the trace.
set -euo pipefail
korvo=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
trace="$out/headless_game.jsonl"
log="$out/headless_game.log"

"$korvo" --headless --seed 7 --matches 2 --trace "$trace" | tee "$log"

[ "$(grep -c '^match [0-9]*: ' "$log")" = 2 ] || { echo "two match lines expected" >&2; exit 1; }
grep -q '^frames [0-9]*, wall .* s, frame median [0-9]* us, p99 [0-9]* us$' "$log" ||
    { echo "no closing line with the frame figures" >&2; exit 1; }
grep -q '^in matches: frames [1-9][0-9]*, median [0-9]* us, p99 [0-9]* us; loading and lobby: frames [1-9][0-9]*, median [0-9]* us, p99 [0-9]* us$' "$log" ||
    { echo "no line with the match's own frame figures" >&2; exit 1; }
python3 "$here/check_trace.py" "$trace" 2

# The same seed plays the same game, and tracing it changes nothing.
"$korvo" --headless --seed 7 --matches 2 --trace "$out/headless_game_again.jsonl" > /dev/null
cmp -s "$trace" "$out/headless_game_again.jsonl" || { echo "two runs with one seed traced different games" >&2; exit 1; }
"$korvo" --headless --seed 7 --matches 2 > "$out/headless_game_untraced.log"
diff <(grep '^match' "$log") <(grep '^match' "$out/headless_game_untraced.log") ||
    { echo "the untraced run played a different game" >&2; exit 1; }
