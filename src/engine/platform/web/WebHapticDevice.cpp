#include <emscripten/emscripten.h>

#include "engine/platform/HapticDevice.h"
#include "engine/platform/web/WebGamepads.h"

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
bool g_vibrator = false;

}  // namespace

void HapticDevice::Open() {
    g_open = true;
    g_vibrator = CanVibrate() != 0;
}

void HapticDevice::Close() { g_open = g_vibrator = false; }

bool HapticDevice::IsOpen() { return g_open && (g_vibrator || WebGamepads::Attached()); }

// A page cannot tell whether navigator.vibrate moves anything (desktop
// browsers have the call and no motor), so a pad in the player's hands
// rumbles and the phone buzzes alike. The vibrator has no strength: a
// longer buzz is a stronger one.
void HapticDevice::Play(const HapticImpact& impact) {
    if (g_vibrator) Vibrate(impact.milliseconds);
    WebGamepads::Rumble(impact);
}

}  // namespace engine
