#!/usr/bin/env bash
# Sets up and runs every test: unit and game tests, then the windowed tests
# under a virtual X server, then a short run of every fuzz target (in the
# plain pass only: the fuzz build has the sanitizers already).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KORVO_TEST_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$dir" -DKORVO_WERROR=ON "$@"
cd "$dir"
sanitized=false
if grep -q '^KORVO_SANITIZE:BOOL=ON' CMakeCache.txt; then
    sanitized=true
    # shellcheck source=scripts/sanitizer-env.sh
    source "$root/scripts/sanitizer-env.sh"
fi
ctest --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --label-exclude windowed
ctest --output-on-failure --label-regex windowed
if [ "$sanitized" = false ]; then
    "$root/scripts/fuzz.sh" "${KORVO_FUZZ_SECONDS:-30}"
fi
