#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class UiDrawList;

// Something a UI element draws in its rect: an image or a text label. One
// graphic per object; it brings a RectTransform along when it has none.
class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    // Taps stop at the topmost raycast target under them.
    virtual bool IsRaycastTarget() const = 0;
    // Adds this frame's commands; `alpha` is what the groups above give.
    virtual void Draw(UiDrawList& list, const RectTransform& rect, float alpha) const = 0;

    void Awake() override;

protected:
    Graphic() = default;

    Color _color = Color::White();
};

}  // namespace engine
