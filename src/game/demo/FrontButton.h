#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
}

namespace Korvo_Project {

// The button a player taps to go on: the biggest pressable button of the
// frontmost overlay canvas that has one (the lobby's tap-to-start, not the
// sound switch in its corner; of equal ones the last, which draws on top);
// none when nothing can be pressed.
engine::Button* FrontButton();

// Where that button sits on the screen, in pixels from the bottom-left.
engine::Vector2 ScreenCentreOf(const engine::Button& button);

}  // namespace Korvo_Project
