#pragma once

#include "engine/tween/AlphaTarget.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class Fields;
class Sprite;

// A sprite, or a flat colour when it has none, stretched over the element's
// rect (nine-sliced when the sprite has a border). Catches taps unless its
// raycast flag is off, even when fully transparent: the fade overlay relies
// on that to swallow taps while it fades.
class Image final : public Graphic, public AlphaTarget {
public:
    static void DescribeFields(Fields<Image>& fields);

    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // A multiplier on the colour; the owning button darkens its image with
    // it while pressed.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    float Alpha() const override { return _color.a; }
    void SetAlpha(float alpha) override { _color.a = alpha; }
    const Object& AlphaOwner() const override { return *this; }

    bool IsRaycastTarget() const override { return _raycastTarget; }
    void Draw(UiDrawList& list, const RectTransform& rect, float alpha) const override;

private:
    const Sprite* _sprite = nullptr;
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace engine
