#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class Fields;
class Canvas;
class FloatingJoystick;
class Graphic;
class UiGroup;

// Where a UI element sits inside its parent's rect. The anchors are
// fractions of the parent rect; when they coincide the element has the size
// `sizeDelta`, when they spread apart it stretches with the parent and
// `sizeDelta` is added to the stretched size. `anchoredPosition` moves the
// pivot away from the point the anchors give it. The object's Transform local
// scale and local rotation apply on top, about the pivot, so scale tweens pop
// an element in place and a decoration can spin. Its Transform local position
// is not used.
//
// Layout is computed by the UI system each frame (and before every tap); the
// results below are those of the last pass.
class RectTransform final : public Component {
public:
    static void DescribeFields(Fields<RectTransform>& fields);

    // The element on a transform, or null. Constant time: the UI walks its
    // trees with it every frame.
    static RectTransform* Of(const Transform& transform);
    // The object's element, added when it has none.
    static RectTransform& Require(GameObject& object);

    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
    void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    void SetAnchoredPosition(Vector2 position) { _anchoredPosition = position; }
    void SetSizeDelta(Vector2 size) { _sizeDelta = size; }

    // The rect in the element's own frame (canvas units, origin at the pivot).
    const UiRect& Rect() const { return _rect; }
    // Maps the element's own frame to screen pixels.
    const Affine2& ToScreen() const { return _toScreen; }
    // Bottom-left, bottom-right, top-right, top-left, in screen pixels.
    void GetScreenCorners(Vector2 (&corners)[4]) const;
    // A screen point in the element's own frame; false when the element is
    // squashed flat.
    bool ScreenToLocal(Vector2 screen, Vector2& local) const { return _toScreen.TryInverse(screen, local); }
    bool ContainsScreenPoint(Vector2 screen) const;
    // Moves the element so that its pivot lands on `point`, given in the
    // frame of a parent whose rect is `parentRect`.
    void PlacePivotAt(Vector2 point, const UiRect& parentRect);

    // Lays the element out inside its parent's rect.
    void Layout(const UiRect& parentRect, const Affine2& parentToScreen);
    // Lays out a canvas root, whose rect and placement the canvas decides.
    void SetRootLayout(const UiRect& rect, const Affine2& toScreen) {
        _rect = rect;
        _toScreen = toScreen;
    }

    // The other UI parts of this object that the UI system visits.
    Graphic* GetGraphic() const { return _graphic; }
    UiGroup* Group() const { return _group; }
    Canvas* GetCanvas() const { return _canvas; }
    FloatingJoystick* Joystick() const { return _joystick; }
    // Looks the parts up again (they call it when they wake).
    void RefreshParts();

    void Awake() override;
    void OnDestroy() override;

private:
    Vector2 AnchorReference(const UiRect& parentRect) const;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0.f};
    Vector2 _sizeDelta{100.f};

    UiRect _rect;
    Affine2 _toScreen;

    Graphic* _graphic = nullptr;
    UiGroup* _group = nullptr;
    Canvas* _canvas = nullptr;
    FloatingJoystick* _joystick = nullptr;
    bool _registered = false;
};

}  // namespace engine
