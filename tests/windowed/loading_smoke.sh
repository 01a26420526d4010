#!/usr/bin/env bash
# Opens korvo on the loading screen on a virtual screen. One run takes a
# picture once the screen has faded in; a second run gets a real mouse tap on
# the start button and is pictured black at the scene change and then with
# the game scene's lobby up.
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
at_black="$shots/loading_at_black.png"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
rm -f "$faded_in" "$after_tap" "$at_black"

# The fade from black takes 0.9 s; at most 60 frames a second, frame 120 is past it.
"$korvo" --frames 120 --screenshot "$faded_in" --prefs-dir "$prefs"
screen=$(python3 "$here/png_brightness.py" "$faded_in")
# The start button's face, in window pixels from the top-left of the 540x960 window.
button=$(python3 "$here/png_brightness.py" "$faded_in" 130 750 410 810)
if [ "$screen" -lt 40 ] || [ "$button" -lt 120 ]; then
    echo "the loading screen did not fade in: brightness $screen overall, $button on the button" >&2
    exit 1
fi

# The second run gets a real click on the start button. The event trace says
# when the fade to black is over and the game scene's lobby begins: a picture
# taken (F12) right then is still nearly black, one taken later shows the lobby.
shots_dir="$prefs/shots"
mkdir -p "$shots_dir"
trace="$prefs/trace.jsonl"
"$korvo" --frames 3000 --prefs-dir "$prefs" --trace "$trace" --screenshot-dir "$shots_dir" > /dev/null &
game=$!
trap 'kill "$game" 2>/dev/null || true; rm -rf "$prefs"' EXIT
window=$(xdotool search --sync --name '^Korvo$' | head -n 1)
sleep 2
xdotool mousemove --window "$window" 270 778 click 1
for _ in $(seq 1 200); do
    grep -q '"name":"Lobby"' "$trace" 2>/dev/null && break
    sleep 0.05
done
grep -q '"name":"Lobby"' "$trace" || { echo "the tap on the start button did not reach the game scene" >&2; exit 1; }
xdotool key --window "$window" F12
sleep 2.5
xdotool key --window "$window" F12
sleep 0.5
xdotool key --window "$window" Escape
wait "$game"
pictures=("$shots_dir"/korvo-*.png)
[ "${#pictures[@]}" = 2 ] || { echo "expected two pictures, got ${#pictures[@]}" >&2; exit 1; }
cp "${pictures[0]}" "$at_black"
cp "${pictures[1]}" "$after_tap"

black=$(python3 "$here/png_brightness.py" "$at_black")
lobby=$(python3 "$here/png_brightness.py" "$after_tap")
change=$(python3 "$here/png_difference.py" "$faded_in" "$after_tap")
echo "loading_smoke: faded in (brightness $screen, button $button), black at the scene change ($black), the lobby after it (brightness $lobby, change $change)"
if [ "$black" -gt 40 ] || [ $(( black * 10 )) -gt $(( lobby * 6 )) ]; then
    echo "the screen did not go black before the lobby: $black against $lobby" >&2
    exit 1
fi
if [ "${change%.*}" -lt 20 ] || [ "$lobby" -lt 20 ]; then
    echo "the game scene's lobby did not come up after the tap: change $change, brightness $lobby" >&2
    exit 1
fi
