#!/usr/bin/env bash
# Renders the arena's content (floor and walls, meat, boxes, effects) through
# the real GL backend on a virtual screen and writes the pictures for a look.
# Arguments: the korvo executable and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
tests="$(dirname "$korvo")/tests/korvo_game_tests"
mkdir -p "$shots"
rm -f "$shots"/arena_*.png
KORVO_SCREENSHOT_DIR="$shots" "$here/../../scripts/xvfb-run.sh" "$tests" --gtest_filter='ArenaLook*'
for shot in "$shots"/arena_*.png; do
    size=$(python3 "$here/png_size.py" "$shot")
    if [ "$size" != "540 960" ]; then
        echo "$shot is $size, not 540 960" >&2
        exit 1
    fi
done
echo "arena_look: $(ls "$shots"/arena_*.png | wc -l) screenshots in $shots"
