#!/usr/bin/env bash
# Plays the game in a window on a virtual screen with real mouse and key
# events: the start button, the lobby's tap to start, a joystick drag, the
# match running out into the ranking screen and the tap back to the lobby.
# Pictures of the lobby, the match screen (twice) and the result screen are
# saved with F12 and checked by their pixels; the event trace tells when each
# screen is up. The match is shortened to 12 s in a copy of the content.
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
mkdir -p "$shots" "$work/shots" "$work/prefs"
python3 "$here/../tuned_content.py" "$work/content" '{"PlayTimeSec": 12}'
trace="$work/trace.jsonl"

# Waits until the trace has an event line containing $1, for at most $2 seconds.
wait_for() {
    for _ in $(seq 1 $(( $2 * 10 ))); do
        grep -q "$1" "$trace" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "no $1 in the trace after $2 s" >&2
    exit 1
}
# Saves a picture with F12 and names it $1.
shoot() {
    local before
    before=$(ls "$work/shots" | wc -l)
    xdotool key --window "$window" F12
    for _ in $(seq 1 50); do
        [ "$(ls "$work/shots" | wc -l)" -gt "$before" ] && break
        sleep 0.1
    done
    sleep 0.3
    mv "$(ls -t "$work/shots"/*.png | head -n 1)" "$shots/$1.png"
}

"$korvo" --content "$work/content" --prefs-dir "$work/prefs" --trace "$trace" \
    --screenshot-dir "$work/shots" --frames 20000 > "$work/log" &
game=$!
window=$(xdotool search --sync --name '^Korvo$' | head -n 1)
sleep 2
xdotool mousemove --window "$window" 270 778 click 1
wait_for '"name":"Lobby"' 20
sleep 2.5
shoot e2e_lobby
xdotool mousemove --window "$window" 270 500 click 1
wait_for '"ev":"match_start"' 20
sleep 1.5
shoot e2e_match_start
# Drag the joystick up and to the right for three seconds.
xdotool mousemove --window "$window" 270 760 mousedown 1
for step in $(seq 1 30); do
    xdotool mousemove --window "$window" $(( 270 + step * 3 )) $(( 760 - step * 4 ))
    sleep 0.1
done
shoot e2e_match_later
xdotool mouseup 1
wait_for '"ev":"result"' 30
sleep 2.5
shoot e2e_result
xdotool mousemove --window "$window" 270 885 click 1
for _ in $(seq 1 100); do
    [ "$(grep -c '"name":"Lobby"' "$trace")" -ge 2 ] && break
    sleep 0.1
done
xdotool key --window "$window" Escape
wait "$game"

[ "$(grep -c '"name":"Lobby"' "$trace")" -ge 2 ] || { echo "the result screen's tap did not lead back to the lobby" >&2; exit 1; }
grep -q '"ev":"timeout"' "$trace" || { echo "the match did not run out of time" >&2; exit 1; }
# The time text sits at the top of the match screen; the camera follows the
# steered player, so the whole arena shifts between the two match pictures.
clock=$(python3 "$here/png_difference.py" "$shots/e2e_match_start.png" "$shots/e2e_match_later.png" 170 20 370 110)
arena=$(python3 "$here/png_difference.py" "$shots/e2e_match_start.png" "$shots/e2e_match_later.png")
result=$(python3 "$here/png_difference.py" "$shots/e2e_match_later.png" "$shots/e2e_result.png")
lobby=$(python3 "$here/png_brightness.py" "$shots/e2e_lobby.png")
echo "game_e2e: lobby brightness $lobby, clock change $clock, arena change $arena, result change $result"
[ "$lobby" -ge 20 ] || { echo "the lobby picture is dark" >&2; exit 1; }
awk -v c="$clock" -v a="$arena" -v r="$result" 'BEGIN { exit !(c >= 2 && a >= 4 && r >= 10) }' ||
    { echo "the pictures do not show the clock ticking, the player moving and the result screen" >&2; exit 1; }
