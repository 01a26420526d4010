#include "game/demo/Autopilot.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UiSystem.h"
#include "game/demo/FrontButton.h"
#include "game/demo/MatchLog.h"

namespace Korvo_Project {
namespace {

// Screens pop their buttons in; a person needs a moment to find them too.
constexpr std::uint64_t kFramesBetweenTaps = 30;
constexpr int kStickPointer = 1;
constexpr int kFramesToCatchStick = 3;

}  // namespace

bool Autopilot::StickCaught() {
    _sticks.clear();
    for (engine::Canvas* canvas : engine::UiSystem::Get().Canvases()) {
        canvas->GetGameObject().GetComponentsInChildren(_sticks);
    }
    for (const engine::FloatingJoystick* stick : _sticks) {
        if (stick->IsHeld()) return true;
    }
    return false;
}

void Autopilot::BeforeFrame() {
    ++_frames;
    if (_log.InMatch()) {
        Steer();
        return;
    }
    ReleaseStick();
    if (_frames % kFramesBetweenTaps == 0) TapFrontButton();
}

void Autopilot::TapFrontButton() {
    if (engine::Button* button = FrontButton()) engine::Input::QueueTap(ScreenCentreOf(*button));
}

void Autopilot::Steer() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A press during a fade is swallowed by the overlay: lift the finger and
    // try again. A stick that caught the finger keeps it until it is lifted,
    // so the (whole-UI) search runs once per press.
    if (_stickHeld && !_stickCaught && ++_framesHeld > kFramesToCatchStick) {
        _stickCaught = StickCaught();
        if (!_stickCaught) ReleaseStick();
    }
    if (!_stickHeld) {
        // The lower middle of the screen, where a thumb rests.
        _stickAnchor = {width * 0.5f, height * 0.25f};
        engine::Input::QueuePointer({engine::PointerEvent::Phase::Down, kStickPointer, _stickAnchor});
        _stickHeld = true;
        _framesHeld = 0;
        return;
    }
    const engine::Vector2 direction = _steering.Direction();
    // Far enough out that the knob sits on its rim: a full push.
    const engine::Vector2 knob = _stickAnchor + direction * (width * 0.3f);
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Move, kStickPointer, knob});
}

void Autopilot::ReleaseStick() {
    if (!_stickHeld) return;
    engine::Input::QueuePointer({engine::PointerEvent::Phase::Up, kStickPointer, _stickAnchor});
    _stickHeld = _stickCaught = false;
}

}  // namespace Korvo_Project
