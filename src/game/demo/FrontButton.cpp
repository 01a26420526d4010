/*
 * Finds the button to tap and the point to tap it at. FrontButton walks the canvases from the last
 * to the first and stops at the first overlay canvas with a pressable button, so a bigger button
 * further back never wins. Both public functions refresh the layout before they read corners, so
 * each can be called alone.
 */
#include "game/demo/FrontButton.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Korvo_Project {

namespace {

// Without a renderer nothing lays the screens out before the next taps are handled.
void LayOut() {
    engine::UiSystem::Get().UpdateLayout(static_cast<float>(engine::Screen::Width()),
                                         static_cast<float>(engine::Screen::Height()));
}

bool ScreenCorners(const engine::Button& button, engine::Vector2 (&corners)[4]) {
    const engine::RectTransform* rect = engine::RectTransform::Of(button.GetTransform());
    if (!rect) return false;
    rect->GetScreenCorners(corners);
    return true;
}

float ScreenArea(const engine::Button& button) {
    engine::Vector2 corners[4];
    if (!ScreenCorners(button, corners)) return 0.f;
    // Corners 0 and 2 are opposite ones, so their difference is width and height: 100 by 40 gives
    // 4000.
    const engine::Vector2 size = corners[2] - corners[0];
    return std::abs(size.x * size.y);
}

}  // namespace

engine::Button* FrontButton() {
    LayOut();
    const auto& canvases = engine::UiSystem::Get().Canvases();
    std::vector<engine::Button*> buttons;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->RenderMode() != engine::CanvasRenderMode::Overlay) continue;
        buttons.clear();
        (*canvas)->GetGameObject().GetComponentsInChildren(buttons);
        engine::Button* biggest = nullptr;
        // Starts below zero so that a pressable button with area 0, such as one without a
        // RectTransform, can still be chosen.
        float biggestArea = -1.f;
        for (engine::Button* button : buttons) {
            if (!button->IsInteractableInTree()) continue;
            const float area = ScreenArea(*button);
            if (area < biggestArea) continue;
            biggest = button;
            biggestArea = area;
        }
        if (biggest) return biggest;
    }
    return nullptr;
}

engine::Vector2 ScreenCentreOf(const engine::Button& button) {
    LayOut();
    engine::Vector2 corners[4];
    // Without a RectTransform the result is the screen's origin, which a caller can't tell from a
    // real centre there.
    if (!ScreenCorners(button, corners)) return {0.f, 0.f};
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace Korvo_Project
