#!/usr/bin/env bash
# Shows the match HUD and the result ranking (the player first, and the
# player eighth) in a window on a virtual screen and keeps a screenshot of
# each, after the pop-ins have settled.
# Arguments: the korvo executable and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
preview="$(dirname "$korvo")/korvo_screen_preview"
mkdir -p "$shots"

for screen in hud rank rank-low; do
    shot="$shots/screen_$screen.png"
    rm -f "$shot"
    "$here/../../scripts/xvfb-run.sh" "$preview" --screen "$screen" --frames 150 --screenshot "$shot" \
        --content "$here/../../content"
    size=$(python3 "$here/png_size.py" "$shot")
    if [ "$size" != "540 960" ]; then
        echo "$screen: the screenshot is $size, not the window's 540 960" >&2
        exit 1
    fi
    echo "screen_preview: $screen, screenshot $size"
done
