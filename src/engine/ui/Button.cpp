#include "engine/ui/Button.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {

void Button::DescribeFields(Fields<Button>& fields) {
    fields.Add("interactable", &Button::_interactable)
        .Add("targetImage", &Button::_targetImage)
        .Add("pressedColor", &Button::_pressedColor)
        .Add("clickSound", &Button::_clickSound);
}

void Button::Awake() {
    RectTransform::Require(GetGameObject());
    if (!_targetImage) _targetImage = GetGameObject().GetComponent<Image>();
}

void Button::OnDisable() { SetPressed(false); }

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) SetPressed(false);
}

bool Button::IsInteractableInTree() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const RectTransform* element = RectTransform::Of(*t);
        if (!element) continue;
        const UiGroup* group = element->Group();
        if (group && group->Enabled() && !group->Interactable()) return false;
        if (element->GetCanvas()) break;
    }
    return true;
}

void Button::SetPressed(bool pressed) {
    if (_pressed == pressed) return;
    _pressed = pressed;
    if (Image* image = _targetImage.Get()) image->SetTint(pressed ? _pressedColor : Color::White());
}

void Button::Click() {
    // A listener may add or clear listeners (each runs from a copy, so the
    // one running survives) or destroy the button (then the rest are dropped).
    for (std::size_t i = 0; i < _listeners.size() && !IsDestroyed(); ++i) {
        const std::function<void()> listener = _listeners[i];
        Guarded("button click", listener);
    }
    // After the listeners, so that a tap which unmutes is heard and one which
    // mutes is not. A destroyed button's fields live until the frame ends.
    if (!_clickSound.empty()) AudioSystem::Get().Play(_clickSound);
}

}  // namespace engine
