#!/usr/bin/env bash
# Runs a command on a virtual 24-bit X screen, big enough for the portrait
# window: scripts/xvfb-run.sh COMMAND [ARGS...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 720x1280x24" "$@"
