#!/usr/bin/env bash
# Both endings of a match, headless and seeded, on tuned copies of the
# content: with one life the player's death ends it, and with lives to spare
# a short match runs out of time. Each run's trace must tell the same story.
# Arguments: the korvo executable and a folder for the traces.
set -euo pipefail
korvo=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Plays one match on content tuned by the JSON fields given; $1 names the run.
play() {
    local name=$1 fields=$2
    rm -rf "$work/content"
    python3 "$here/../tuned_content.py" "$work/content" "$fields"
    "$korvo" --headless --seed 11 --matches 1 --content "$work/content" --trace "$out/$name.jsonl" > "$out/$name.log"
    cat "$out/$name.log"
    python3 "$here/check_trace.py" "$out/$name.jsonl" 1
}

play one_life '{"DefaultLifeCount": 1, "PlayTimeSec": 600}'
grep -q '^match 1: player dead, ' "$out/one_life.log" || { echo "with one life the match did not end in death" >&2; exit 1; }
grep -q '"ev":"death","fighter":"player"' "$out/one_life.jsonl"
grep -q '"ev":"player_dead"' "$out/one_life.jsonl"
grep -q '"ev":"result".*"screen":"reward"' "$out/one_life.jsonl"
grep -q '"ev":"sound","name":"PlayerDeath"' "$out/one_life.jsonl" || { echo "the player's death was not heard" >&2; exit 1; }

play spare_lives '{"DefaultLifeCount": 100000, "PlayTimeSec": 20}'
grep -q '^match 1: time-out, .* 20.0 s$' "$out/spare_lives.log" || { echo "the short match did not run out of time" >&2; exit 1; }
grep -q '"ev":"result".*"screen":"rank"' "$out/spare_lives.jsonl"
! grep -q '"ev":"player_dead"' "$out/spare_lives.jsonl"
# The clock's last five seconds tick, then the time is up.
heard=$(grep -o '"ev":"sound","name":"\(ClockTick\|TimeOut\)"' "$out/spare_lives.jsonl" | cut -d'"' -f8 | tr '\n' ' ')
[ "$heard" = "ClockTick ClockTick ClockTick ClockTick ClockTick TimeOut " ] ||
    { echo "the end of the clock sounded as: $heard" >&2; exit 1; }
