#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
}

namespace Korvo_Project {

// The button a finger would find on top: the frontmost overlay canvas's
// last pressable button (later siblings draw over earlier ones); none when
// nothing can be pressed.
engine::Button* FrontButton();

// Where that button sits on the screen, in pixels from the bottom-left.
engine::Vector2 ScreenCentreOf(const engine::Button& button);

}  // namespace Korvo_Project
