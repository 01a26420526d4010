#include "engine/platform/web/WebGamepads.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Steering.h"

namespace engine::WebGamepads {
namespace {

// Both motors at the impact's strength, as the desktop drives a controller's.
// A pad or browser without the effect, or one that refuses it, stays still.
EM_JS(void, RumblePad, (int index, double strength, int milliseconds), {
    try {
        var pad = navigator.getGamepads()[index];
        var actuator = pad && pad.vibrationActuator;
        if (!actuator || typeof actuator.playEffect != 'function') return;
        var played = actuator.playEffect(
            'dual-rumble',
            {startDelay : 0, duration : milliseconds, weakMagnitude : strength, strongMagnitude : strength});
        if (played && typeof played.catch == 'function') played.catch(function(){});
    } catch (e) {
    }
});

std::vector<long> g_pads;  // the Gamepad API's indices, first come first

EM_BOOL OnConnected(int /*type*/, const EmscriptenGamepadEvent* event, void* /*self*/) {
    if (std::find(g_pads.begin(), g_pads.end(), event->index) == g_pads.end()) g_pads.push_back(event->index);
    return EM_FALSE;
}

EM_BOOL OnDisconnected(int /*type*/, const EmscriptenGamepadEvent* event, void* /*self*/) {
    g_pads.erase(std::remove(g_pads.begin(), g_pads.end(), event->index), g_pads.end());
    // The stick lets go; a pad still attached is read again next frame.
    Input::QueueStick(Vector2(0.f));
    return EM_FALSE;
}

}  // namespace

void Listen() {
    emscripten_set_gamepadconnected_callback(nullptr, false, OnConnected);
    emscripten_set_gamepaddisconnected_callback(nullptr, false, OnDisconnected);
}

void StopListening() {
    emscripten_set_gamepadconnected_callback(nullptr, false, nullptr);
    emscripten_set_gamepaddisconnected_callback(nullptr, false, nullptr);
    g_pads.clear();
}

bool Attached() {
    return !g_pads.empty();
}

void QueueStick() {
    if (g_pads.empty() || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    static EmscriptenGamepadEvent pad;  // some 2 KB: kept off the stack
    const bool read =
        emscripten_get_gamepad_status(static_cast<int>(g_pads.front()), &pad) == EMSCRIPTEN_RESULT_SUCCESS;
    // Axes 0 and 1 are the left stick.
    const bool hasStick = read && pad.numAxes >= 2;
    Input::QueueStick(
        hasStick ? Steering::StickFromAxes(static_cast<float>(pad.axis[0]), static_cast<float>(pad.axis[1]))
                 : Vector2(0.f));
}

void Rumble(const HapticImpact& impact) {
    if (g_pads.empty()) return;
    RumblePad(static_cast<int>(g_pads.front()), impact.strength, impact.milliseconds);
}

}  // namespace engine::WebGamepads
