#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/demo/AutopilotStrategy.h"
#include "game/demo/SteeringChoice.h"

namespace engine {
class FloatingJoystick;
}

namespace Korvo_Project {

class MatchLog;

// Plays the game the way a person would, through the same input a finger
// gives: between matches it taps the frontmost button it can press (the
// loading screen's, the lobby's, a result screen's); during a match it holds
// the joystick down and drags it toward where the player should go.
class Autopilot {
public:
    Autopilot(const MatchLog& log, AutopilotStrategy strategy) : _log(log), _steering(strategy) {}

    // Queues this frame's input; call before the frame runs.
    void BeforeFrame();

private:
    void TapFrontButton();
    void Steer();
    void ReleaseStick();
    bool StickCaught();

    const MatchLog& _log;
    SteeringChoice _steering;
    std::uint64_t _frames = 0;
    bool _stickHeld = false;
    bool _stickCaught = false;
    int _framesHeld = 0;
    std::vector<engine::FloatingJoystick*> _sticks;  // reused by every search
    engine::Vector2 _stickAnchor{0.f, 0.f};
};

}  // namespace Korvo_Project
