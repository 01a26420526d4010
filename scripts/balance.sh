#!/usr/bin/env bash
# The balance report: plays seeded headless matches in parallel and writes
# summary.json, PNG plots and report.html into a folder.
#   scripts/balance.sh [--matches N] [--seed-from S] [--content DIR] [--compare DIR2]
#                      [--autopilot careful|greedy] [--out DIR]
# --help lists every option. Without --korvo it builds the game first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
own_game=true
for arg in "$@"; do
    case $arg in --korvo | --korvo=*) own_game=false ;; esac
done
if $own_game; then
    "$root/scripts/build.sh" "$root/build" > /dev/null
fi
# Debian's own python3, which has python3-matplotlib; another python3 may come first on PATH.
exec /usr/bin/python3 "$root/scripts/balance/balance.py" "$@"
