/*
 * Builds the error message on a canvas of its own and reports the tap that dismisses it. Show
 * creates a new set of objects on each call and keeps no pointer to them; TappedThisFrame only
 * reads the frame's pointer events, so quitting is left to the caller.
 */
#include "engine/ui/ErrorScreen.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

RectTransform& AddElement(const char* name, GameObject& parent, Vector2 anchor, Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    RectTransform& rect = object->AddComponent<RectTransform>();
    // Equal anchors stretch nothing, so the size delta is the element's full size.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    return rect;
}

void AddText(const char* name, GameObject& parent, Vector2 anchor, Vector2 size, const std::string& text,
             float fontSize, Color color) {
    TextLabel& label = AddElement(name, parent, anchor, size).GetGameObject().AddComponent<TextLabel>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
}

}  // namespace

void ErrorScreen::Show(const std::string& message) {
    GameObject* root = GameObject::Create("Error Screen");
    root->AddComponent<Canvas>().SetSortOrder(SORT_ORDER);
    // Added before the texts, so they draw over it. Moving only the upper anchor to the far
    // corner, with a zero size delta, makes it cover exactly the canvas rect.
    RectTransform& background = AddElement("Background", *root, {0.f, 0.f}, {0.f, 0.f});
    background.SetAnchorMax({1.f, 1.f});
    Image& shade = background.GetGameObject().AddComponent<Image>();
    shade.SetColor(Color{0.08f, 0.06f, 0.12f, 1.f});
    shade.SetRaycastTarget(false);
    AddText("Title", *root, {0.5f, 0.8f}, {960.f, 120.f}, "Broken game content", 64.f,
            Color{1.f, 0.78f, 0.24f, 1.f});
    AddText("Message", *root, {0.5f, 0.55f}, {960.f, 720.f}, message, 40.f, Color::White());
    AddText("Hint", *root, {0.5f, 0.2f}, {960.f, 80.f}, "Tap or press Escape to quit", 44.f,
            Color::White().WithAlpha(0.7f));
}

bool ErrorScreen::TappedThisFrame() {
    for (const PointerEvent& event : Input::PointerEvents()) {
        // A lift of any pointer counts, wherever it went down.
        if (event.phase == PointerEvent::Phase::Up) return true;
    }
    return false;
}

}  // namespace engine
