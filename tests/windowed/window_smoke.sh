#!/usr/bin/env bash
# Starts korvo in a window on a virtual screen for 30 frames and checks that
# it quits cleanly and leaves a screenshot of the window's size.
# Arguments: the korvo executable and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$shots"
shot="$shots/window_smoke.png"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
rm -f "$shot"

"$here/../../scripts/xvfb-run.sh" "$korvo" --frames 30 --screenshot "$shot" --prefs-dir "$prefs"

size=$(python3 "$here/png_size.py" "$shot")
if [ "$size" != "540 960" ]; then
    echo "the screenshot is $size, not the window's 540 960" >&2
    exit 1
fi
echo "window_smoke: 30 frames, screenshot $size"
