#!/usr/bin/env bash
# Opens korvo on the loading screen on a virtual screen. One run takes a
# picture once the screen has faded in; a second run gets a real mouse tap on
# the start button and is pictured after the fade to black has taken the game
# on to its next scene.
# Arguments: the korvo executable and a folder for screenshots.
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ "${3:-}" != "--on-virtual-screen" ]; then
    exec "$here/../../scripts/xvfb-run.sh" "$0" "$korvo" "$shots" --on-virtual-screen
fi

mkdir -p "$shots"
faded_in="$shots/loading_screen.png"
after_tap="$shots/loading_after_tap.png"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
rm -f "$faded_in" "$after_tap"

# The fade from black takes 0.9 s; at most 60 frames a second, frame 120 is past it.
"$korvo" --frames 120 --screenshot "$faded_in" --prefs-dir "$prefs"
screen=$(python3 "$here/png_brightness.py" "$faded_in")
# The start button's face, in window pixels from the top-left of the 540x960 window.
button=$(python3 "$here/png_brightness.py" "$faded_in" 130 750 410 810)
if [ "$screen" -lt 40 ] || [ "$button" -lt 120 ]; then
    echo "the loading screen did not fade in: brightness $screen overall, $button on the button" >&2
    exit 1
fi

# Frame 420 comes at least 7 s after start-up, well after the tap at about 2 s
# and the 0.9 s fade to black that follows it.
"$korvo" --frames 440 --screenshot "$after_tap" --screenshot-frame 420 --prefs-dir "$prefs" &
game=$!
window=$(xdotool search --sync --name '^Korvo$' | head -n 1)
sleep 2
xdotool mousemove --window "$window" 270 778 click 1
wait "$game"
dark=$(python3 "$here/png_brightness.py" "$after_tap")
if [ "$dark" -gt 6 ]; then
    echo "the tap on the start button did not fade to black: brightness $dark" >&2
    exit 1
fi
echo "loading_smoke: faded in (brightness $screen, button $button), black after the tap ($dark)"
