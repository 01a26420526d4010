#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class Fields;
class Image;

// Calls its listeners on a click: a press and a release over the same
// button. Presses reach it through raycast images on its object or below
// it. While pressed, its target image (its own image unless the field names
// another) is tinted with the pressed colour. A click plays the button's
// sound, when content names one.
class Button final : public Component {
public:
    static void DescribeFields(Fields<Button>& fields);

    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Active, enabled, interactable, and no group above it locks it.
    bool IsInteractableInTree() const;
    bool IsPressed() const { return _pressed; }
    Image* TargetImage() const { return _targetImage.Get(); }

    void Awake() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    void SetPressed(bool pressed);
    void Click();

    std::vector<std::function<void()>> _listeners;
    bool _interactable = true;
    Ref<Image> _targetImage;
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    std::string _clickSound;
    bool _pressed = false;
};

}  // namespace engine
