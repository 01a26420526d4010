# Sourced by scripts/test.sh before it runs a sanitized build's tests.
#
# The GL driver and SDL keep a little memory for the whole process, and they
# unload themselves before the leak check runs, which leaves their frames
# unnamed. Loading them up front keeps them mapped, so the suppressions below
# can name them; the game's own leaks are still reported.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
lib=/usr/lib/x86_64-linux-gnu
preload=
for driver in "$lib/libEGL_mesa.so.0" "$lib/dri/swrast_dri.so" "$lib/libGLESv2.so.2" "$lib/libEGL.so.1"; do
    [ -e "$driver" ] && preload="${preload:+$preload:}$driver"
done
if [ -n "$preload" ]; then
    export LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$preload"
fi
export ASAN_OPTIONS="verify_asan_link_order=0:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
