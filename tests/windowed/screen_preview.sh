#!/usr/bin/env bash
# Shows the match HUD and the result ranking (the player first, and the
# player eighth) in a window on a virtual screen and keeps a screenshot of
# each, after the pop-ins have settled: the HUD's dark kill counter stands
# out of the arena floor, and the result's yellow button has popped in.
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
    if [ "$screen" = hud ]; then
        kills=$(python3 "$here/png_brightness.py" "$shot" 20 30 145 85)
        floor=$(python3 "$here/png_brightness.py" "$shot" 300 400 500 480)
        if [ $((floor - kills)) -lt 20 ]; then
            echo "hud: no kill counter over the arena (brightness $kills there, $floor on the floor)" >&2
            exit 1
        fi
    else
        button=$(python3 "$here/png_brightness.py" "$shot" 150 860 390 920)
        if [ "$button" -lt 140 ]; then
            echo "$screen: the tap-to-continue button has not popped in (brightness $button)" >&2
            exit 1
        fi
    fi
    echo "screen_preview: $screen, screenshot $size"
done
