#!/usr/bin/env bash
# Sets up and runs every test: unit and game tests, then the windowed tests
# under a virtual X server, then (unless sanitized) the web build's tests:
# its headless demo under Node.js and the page in a headless browser, and a
# short run of every fuzz target (the fuzz build has the sanitizers already).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVO_TEST_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" -DKORVO_WERROR=ON "$@"
cd "$dir"
web=true
if grep -q '^KORVO_SANITIZE:BOOL=ON' CMakeCache.txt; then
    # shellcheck source=scripts/sanitizer-env.sh
    source "$root/scripts/sanitizer-env.sh"
    # The sanitizers instrument the native build only.
    web=false
fi
if $web; then
    "$root/scripts/build-web.sh"
fi
# A build that lost its tests fails instead of passing with none run.
ctest --output-on-failure --no-tests=error --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --label-exclude 'windowed|web'
ctest --output-on-failure --no-tests=error --label-regex windowed
if $web; then
    ctest --output-on-failure --no-tests=error --label-regex web
    # The fuzz build has its own sanitizers: once, in the plain pass.
    "$root/scripts/fuzz.sh" "${KORVO_FUZZ_SECONDS:-30}"
fi
