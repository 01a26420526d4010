#!/usr/bin/env bash
# Serves the browser version from build-web/: scripts/serve-web.sh [--host ADDR] [--port N]
# (127.0.0.1:8080 unless told; --host 0.0.0.0 lets a phone on the same network in).
# Only the page's files go out (build-web/page-files.txt); the build's own get a 404.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVO_WEB_BUILD_DIR:-$root/build-web}
[ -f "$dir/index.html" ] || { echo "serve-web.sh: no web build in $dir; run scripts/build-web.sh first" >&2; exit 1; }
exec python3 "$root/scripts/serve_web.py" --dir "$dir" "$@"
