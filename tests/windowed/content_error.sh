#!/usr/bin/env bash
# Broken content in a window: the game shows what is broken on a screen of
# its own instead of freezing, and a tap on it quits with exit code 1. The
# content copy lacks the result screen that only the end of a match shows.
# Arguments: the korvo executable and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ "${3:-}" != "--on-virtual-screen" ]; then
    exec "$here/../../scripts/xvfb-run.sh" "$0" "$korvo" "$shots" --on-virtual-screen
fi

work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$shots" "$work/shots"
cp -r "$here/../../content" "$work/content"
rm "$work/content/UI/ResultRewardView.json"

"$korvo" --content "$work/content" --prefs-dir "$work/prefs" --screenshot-dir "$work/shots" \
    --frames 20000 > "$work/log" 2> "$work/errors" &
game=$!
window=$(xdotool search --sync --name '^Korvo$' | head -n 1)
sleep 2
xdotool key --window "$window" F12
for _ in $(seq 1 50); do
    ls "$work/shots"/*.png > /dev/null 2>&1 && break
    sleep 0.1
done
sleep 0.3
shot="$shots/content_error.png"
mv "$(ls "$work/shots"/*.png | head -n 1)" "$shot"

# Dark all over, with the message's lines of light text across the middle.
whole=$(python3 "$here/png_brightness.py" "$shot")
middle=$(python3 "$here/png_brightness.py" "$shot" 40 380 500 480)
if [ "$whole" -gt 40 ] || [ "$middle" -le "$whole" ]; then
    echo "the error screen is not dark with text in the middle (brightness $whole, middle $middle)" >&2
    exit 1
fi

xdotool mousemove --window "$window" 270 480 click 1
status=0
for _ in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    echo "a tap on the error screen did not quit the game" >&2
    exit 1
fi
wait "$game" || status=$?
if [ "$status" -ne 1 ]; then
    echo "the game quit with exit code $status, not 1" >&2
    exit 1
fi
grep -q 'error: could not load "UI/ResultRewardView": content/UI/ResultRewardView.json: no such file' "$work/errors"
echo "content_error: the error screen showed (brightness $whole, middle $middle) and a tap quit with exit code 1"
