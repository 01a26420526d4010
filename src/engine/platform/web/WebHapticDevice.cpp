#include <emscripten/emscripten.h>

#include "engine/platform/HapticDevice.h"

namespace engine {
namespace {

EM_JS(int, CanVibrate, (), {
    return typeof navigator == 'object' && typeof navigator.vibrate == 'function' ? 1 : 0;
});

// A browser may refuse (no user gesture yet, a setting): the game never hears of it.
EM_JS(void, Vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

bool g_open = false;

}  // namespace

void HapticDevice::Open() { g_open = CanVibrate() != 0; }

void HapticDevice::Close() { g_open = false; }

bool HapticDevice::IsOpen() { return g_open; }

// The vibrator has no strength: a longer buzz is a stronger one.
void HapticDevice::Play(const HapticImpact& impact) { Vibrate(impact.milliseconds); }

}  // namespace engine
