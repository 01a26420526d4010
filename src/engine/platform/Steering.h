#pragma once

#include "engine/core/Math.h"

namespace engine {

// Hands other than a finger on the floating stick give the same kind of
// direction as the stick does: x right, y up, of length at most 1.
namespace Steering {

// Held keys (WASD or the arrows): a full push toward the side pressed,
// diagonals included; opposite keys cancel.
Vector2 FromKeys(bool left, bool right, bool down, bool up);

// A controller's stick, each axis in -1..1 with y up: nothing inside the
// dead zone, then rising from zero at its edge to length 1 at the rim, so a
// slight push creeps and a full one runs, in every direction alike.
Vector2 FromStick(Vector2 raw);

// A controller's stick as its platform reports it (SDL's game controllers
// and the browser's gamepads alike: x right, y down, about -1..1) in the
// shape FromStick takes: y up, and a reading past the rim held to it.
Vector2 StickFromAxes(float x, float yDown);

inline constexpr float kStickDeadZone = 0.2f;

}  // namespace Steering
}  // namespace engine
