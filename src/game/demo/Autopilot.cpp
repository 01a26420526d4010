#include "game/demo/Autopilot.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/demo/MatchLog.h"

namespace Korvo_Project {
namespace {

// Screens pop their buttons in; a person needs a moment to find them too.
constexpr std::uint64_t kFramesBetweenTaps = 30;
constexpr int kStickPointer = 1;
constexpr int kFramesToCatchStick = 3;

engine::Button* FrontButton() {
    const auto& canvases = engine::UiSystem::Get().Canvases();
    std::vector<engine::Button*> buttons;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->RenderMode() != engine::CanvasRenderMode::Overlay) continue;
        buttons.clear();
        (*canvas)->GetGameObject().GetComponentsInChildren(buttons);
        // Later siblings draw over earlier ones.
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
            if ((*button)->IsInteractableInTree()) return *button;
        }
    }
    return nullptr;
}

bool StickCaught() {
    std::vector<engine::FloatingJoystick*> sticks;
    for (engine::Canvas* canvas : engine::UiSystem::Get().Canvases()) {
        canvas->GetGameObject().GetComponentsInChildren(sticks);
    }
    for (const engine::FloatingJoystick* stick : sticks) {
        if (stick->IsHeld()) return true;
    }
    return false;
}

engine::Vector2 CentreOf(const engine::Button& button) {
    const engine::RectTransform* rect = engine::RectTransform::Of(button.GetTransform());
    if (!rect) return {0.f, 0.f};
    engine::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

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
    if (engine::Button* button = FrontButton()) engine::Input::QueueTap(CentreOf(*button));
}

void Autopilot::Steer() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A press during a fade is swallowed by the overlay: lift the finger and try again.
    if (_stickHeld && ++_framesHeld > kFramesToCatchStick && !StickCaught()) ReleaseStick();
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
    _stickHeld = false;
}

}  // namespace Korvo_Project
