#pragma once

#include "engine/platform/HapticDevice.h"

namespace engine {

// The game controllers the page hears of through the browser's Gamepad API,
// in the order they came (a browser makes an attached pad known when the
// player first presses one of its buttons). As on the desktop, the first
// one still attached steers with its left stick and rumbles. Where the
// browser has no Gamepad API (or keeps it from a page on plain http), no
// pad ever comes and nothing happens.
namespace WebGamepads {

void Listen();
void StopListening();
bool Attached();
// Reads the pad in use as it stands now into engine::Input; once a frame,
// before the input stage.
void QueueStick();
// Through the pad's vibrationActuator, where the browser has one.
void Rumble(const HapticImpact& impact);

}  // namespace WebGamepads
}  // namespace engine
