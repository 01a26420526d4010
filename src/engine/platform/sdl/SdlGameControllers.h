#pragma once

#include <SDL.h>

namespace engine {

// The game controllers plugged in, as SDL reports them coming and going
// (those present at start-up arrive as "added" too). The first one still
// attached steers and rumbles.
namespace SdlGameControllers {

void Added(int deviceIndex);
void Removed(SDL_JoystickID instance);
void CloseAll();
// Null when none is attached.
SDL_GameController* Current();

}  // namespace SdlGameControllers
}  // namespace engine
