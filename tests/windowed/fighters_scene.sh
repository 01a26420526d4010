#!/usr/bin/env bash
# The player and fifteen bots wandering a walled floor in lobby mode, in a
# real window on a virtual screen: one picture as the lobby shows them and
# one with names and overhead panels as a match shows them, and a close look
# at the swings.
# Arguments: the korvo executable (the preview sits beside it) and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
preview="$(dirname "$korvo")/fighters_preview"
mkdir -p "$shots"
rm -f "$shots"/fighters*.png
"$here/../../scripts/xvfb-run.sh" "$preview" "$shots/fighters.png" --frames 40
"$here/../../scripts/xvfb-run.sh" "$preview" "$shots/fighters_panels.png" --frames 40 --named
"$here/../../scripts/xvfb-run.sh" "$preview" "$shots/fighters_close.png" --frames 52 --zoom 3.5
for shot in "$shots"/fighters*.png; do
    size=$(python3 "$here/png_size.py" "$shot")
    if [ "$size" != "540 960" ]; then
        echo "$shot is $size, not 540 960" >&2
        exit 1
    fi
done
echo "fighters_scene: screenshots in $shots"
