#!/usr/bin/env bash
# Builds the browser version into build-web/ (index.html, korvo.js,
# korvo.wasm, korvo.data and the page's files); again only what changed.
# scripts/build-web.sh [extra cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVO_WEB_BUILD_DIR:-$root/build-web}
"$root/scripts/install-deps.sh" >/dev/null
# emscripten's JavaScript tools use Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Release: -O3, no assertions; emcmake's own line about the command it runs is left out.
emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" 2> >(grep -v '^configure: ' >&2) >/dev/null
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
