#!/usr/bin/env bash
# Sets up and runs the game: a window where there is a display, otherwise a
# headless demo match that prints its result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/korvo" "$@"
