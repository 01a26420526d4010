#include "game/demo/FrontButton.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Korvo_Project {

engine::Button* FrontButton() {
    const auto& canvases = engine::UiSystem::Get().Canvases();
    std::vector<engine::Button*> buttons;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if ((*canvas)->RenderMode() != engine::CanvasRenderMode::Overlay) continue;
        buttons.clear();
        (*canvas)->GetGameObject().GetComponentsInChildren(buttons);
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
            if ((*button)->IsInteractableInTree()) return *button;
        }
    }
    return nullptr;
}

engine::Vector2 ScreenCentreOf(const engine::Button& button) {
    // Without a renderer nothing lays the screens out before the next taps are handled.
    engine::UiSystem::Get().UpdateLayout(static_cast<float>(engine::Screen::Width()),
                                         static_cast<float>(engine::Screen::Height()));
    const engine::RectTransform* rect = engine::RectTransform::Of(button.GetTransform());
    if (!rect) return {0.f, 0.f};
    engine::Vector2 corners[4];
    rect->GetScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace Korvo_Project
