/*
 * Computes an element's rect from its parent's and maps it to the screen. Layout needs the
 * parent's finished rect and mapping, so parents go first; it writes _rect, whose origin is the
 * pivot, and _toScreen, which the corner and hit queries then read. A table indexed by transform
 * slot lets Of find an element without a component search; Awake enters the element and OnDestroy
 * clears it.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {
namespace {

// Elements by the object slot of their transform. A slot is only reused
// after the element's OnDestroy has cleared its entry.
std::vector<RectTransform*>& ElementsBySlot() {
    static std::vector<RectTransform*> elements;
    return elements;
}

template <class T>
T* FirstOf(const GameObject& object) {
    // The cast also matches derived types, so asking for Graphic finds an Image. The first match
    // in component order wins.
    for (const auto& component : object.Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
}

}  // namespace

void RectTransform::DescribeFields(Fields<RectTransform>& fields) {
    fields.Add("anchorMin", &RectTransform::_anchorMin)
        .Add("anchorMax", &RectTransform::_anchorMax)
        .Add("pivot", &RectTransform::_pivot)
        .Add("anchoredPosition", &RectTransform::_anchoredPosition)
        .Add("sizeDelta", &RectTransform::_sizeDelta);
}

RectTransform* RectTransform::Of(const Transform& transform) {
    const auto& elements = ElementsBySlot();
    const std::uint32_t slot = transform.Slot();
    // A slot past the end of the table has had no element registered, which reads as null.
    return slot < elements.size() ? elements[slot] : nullptr;
}

RectTransform& RectTransform::Require(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) {
        // Graphics and joysticks call this from their Awake, so the cached parts are looked up
        // again to notice components added after the RectTransform.
        existing->RefreshParts();
        return *existing;
    }
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    auto& elements = ElementsBySlot();
    const std::uint32_t slot = GetTransform().Slot();
    if (slot >= elements.size()) elements.resize(slot + 1, nullptr);
    elements[slot] = this;
    _registered = true;
    RefreshParts();
}

void RectTransform::OnDestroy() {
    // Without a completed Awake there is no entry to clear, and the slot may lie outside the
    // table.
    if (!_registered) return;
    ElementsBySlot()[GetTransform().Slot()] = nullptr;
    _registered = false;
}

void RectTransform::RefreshParts() {
    const GameObject& object = GetGameObject();
    _graphic = FirstOf<Graphic>(object);
    _group = FirstOf<UiGroup>(object);
    _canvas = FirstOf<Canvas>(object);
    _joystick = FirstOf<FloatingJoystick>(object);
}

// Finds the point in the parent that anchoredPosition counts from. In a parent 1000 wide starting
// at 0, anchors 0.2 and 0.6 give 200 and 600, and a pivot of 0.5 picks 400. With equal anchors the
// pivot makes no difference.
Vector2 RectTransform::AnchorReference(const UiRect& parentRect) const {
    const Vector2 low = parentRect.min + parentRect.size * _anchorMin;
    const Vector2 high = parentRect.min + parentRect.size * _anchorMax;
    return low + (high - low) * _pivot;
}

void RectTransform::Layout(const UiRect& parentRect, const Affine2& parentToScreen) {
    // The size delta adds to the stretched part: anchors 0.2 and 0.6 in a width of 1000 give 400,
    // and a delta of -20 makes it 380. With pivot 0.5 the rect then runs from -190 to 190.
    const Vector2 stretched = parentRect.size * (_anchorMax - _anchorMin);
    const Vector2 size = stretched + _sizeDelta;
    _rect = {-_pivot * size, size};

    const Transform& transform = GetTransform();
    const Vector3& scale = transform.LocalScale();
    const Quaternion& rotation = transform.LocalRotation();
    Affine2 local;
    local.origin = AnchorReference(parentRect) + _anchoredPosition;
    // A w of 1 means no rotation, so the axes need only the scale.
    if (rotation.w >= 1.f) {
        local.x = {scale.x, 0.f};
        local.y = {0.f, scale.y};
    } else {
        // Projecting the rotated axes keeps turns about z exact and makes a
        // turn about y read as a card flip.
        local.x = Vector2(rotation * Vector3(scale.x, 0.f, 0.f));
        local.y = Vector2(rotation * Vector3(0.f, scale.y, 0.f));
    }
    _toScreen = parentToScreen.Then(local);
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const {
    const Vector2 low = _rect.min;
    const Vector2 high = _rect.Max();
    // The corners go round the rect from its min corner, so neighbours in the array share an edge.
    corners[0] = _toScreen.Apply(low);
    corners[1] = _toScreen.Apply({high.x, low.y});
    corners[2] = _toScreen.Apply(high);
    corners[3] = _toScreen.Apply({low.x, high.y});
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // A point that cannot be converted back counts as a miss.
    return ScreenToLocal(screen, local) && _rect.Contains(local);
}

void RectTransform::PlacePivotAt(Vector2 point, const UiRect& parentRect) {
    // Undoes the sum in Layout: with the reference at 500, a point at 620 stores 120. The element
    // moves only when it is next laid out.
    _anchoredPosition = point - AnchorReference(parentRect);
}

}  // namespace engine
