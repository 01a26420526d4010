#!/usr/bin/env bash
# Records what the game sounds like: OpenAL Soft's wave output writes the mix
# to a file while the autopilot plays a short match in a real window on a
# virtual screen. The recording must hold every voice the trace names and be
# louder at a hit than in the quiet before it. A second run with the mute
# kept in the preferences must record silence.
# Arguments: the korvo executable and a folder for screenshots (the
# recordings are kept there too).
set -euo pipefail
korvo=$1
shots=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots" "$work/prefs" "$work/muted-prefs"
# A short match with a crowd and little meat, so that hits come early and
# some of them after a quiet spell.
python3 "$here/../tuned_content.py" "$work/content" '{"PlayTimeSec": 10, "AISpawnSize": 40, "MeatSpawnInterval": 3}'
echo '{ "sound_mute_key": 1 }' > "$work/muted-prefs/preferences.json"

# Plays one match with the preferences in $1, recording to $2 and tracing to $3.
play() {
    printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$2" > "$work/alsoft.conf"
    ALSOFT_CONF="$work/alsoft.conf" "$here/../../scripts/xvfb-run.sh" "$korvo" --autoplay --matches 1 --seed 7 \
        --content "$work/content" --prefs-dir "$1" --trace "$3" > "$work/log" 2>&1 ||
        { cat "$work/log" >&2; exit 1; }
}

play "$work/prefs" "$shots/sound_match.wav" "$work/trace.jsonl"
python3 "$here/check_recording.py" "$shots/sound_match.wav" "$work/trace.jsonl"
play "$work/muted-prefs" "$shots/sound_muted.wav" "$work/muted-trace.jsonl"
python3 "$here/check_recording.py" "$shots/sound_muted.wav" "$work/muted-trace.jsonl" --muted
