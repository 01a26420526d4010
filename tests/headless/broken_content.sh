#!/usr/bin/env bash
# Broken copies of the content end the headless game cleanly, naming what is
# broken (tests/headless/broken_content.py holds the cases).
# Arguments: the korvo executable and a folder for the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
work=$(mktemp -d "$2/broken-content.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/broken_content.py" "$1" "$here/../../content" "$work"
