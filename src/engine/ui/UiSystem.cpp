/*
 * Keeps the list of canvases and walks each placed one's element tree, computing rects and, when
 * asked, collecting draw commands. Drawing and layout-only calls share one pass, told apart by
 * whether the draw list is null, so both give the same layout for the same screen size. Parents
 * are laid out before their children, which need the parent's rect and screen mapping.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"

namespace engine {

UiSystem& UiSystem::Get() {
    static UiSystem system;
    return system;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A canvas listed twice would be walked and drawn twice in each pass.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

void UiSystem::BuildUiDrawList(UiDrawList& list, float screenWidth, float screenHeight) {
    list.Clear();
    Run(&list, screenWidth, screenHeight);
}

void UiSystem::UpdateLayout(float screenWidth, float screenHeight) {
    Run(nullptr, screenWidth, screenHeight);
}

void UiSystem::SortCanvases() {
    // Insertion sort: the list is nearly always sorted already, so this is a
    // single pass, and unlike std::stable_sort it never allocates.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* canvas = _canvases[i];
        std::size_t j = i;
        // With overlay sort orders 0, 5, 3, the 3 shifts the 5 up one slot, stops at the 0 and
        // lands between them.
        for (; j > 0 && canvas->DrawsBefore(*_canvases[j - 1]); --j) _canvases[j] = _canvases[j - 1];
        _canvases[j] = canvas;
    }
}

void UiSystem::Run(UiDrawList* list, float screenWidth, float screenHeight) {
    SortCanvases();
    const Canvas::View view = Canvas::MakeView(screenWidth, screenHeight);
    _placedCanvases = 0;
    for (Canvas* canvas : _canvases) {
        // Skipping leaves the elements below with the rects of an earlier pass.
        if (!canvas->PlaceRoot(view)) continue;
        ++_placedCanvases;
        VisitElement(canvas->Root(), 1.f, list);
    }
}

void UiSystem::VisitElement(RectTransform& element, float alpha, UiDrawList* list) {
    // `alpha` is this call's own copy, so siblings are unaffected; a group at 0.5 inside another
    // at 0.5 gives 0.25.
    if (const UiGroup* group = element.Group(); group && group->Enabled()) alpha *= group->Alpha();
    if (list) {
        const Graphic* graphic = element.GetGraphic();
        if (graphic && graphic->Enabled()) graphic->Draw(*list, element, alpha);
    }
    VisitChildren(element.GetTransform(), element.Rect(), element.ToScreen(), alpha, list);
}

// `rect` and `toScreen` come from the nearest ancestor with an element, which may be above `node`.
void UiSystem::VisitChildren(const Transform& node, const UiRect& rect, const Affine2& toScreen, float alpha,
                             UiDrawList* list) {
    for (const Transform* child : node.Children()) {
        if (!child->GetGameObject().ActiveInHierarchy()) continue;
        RectTransform* element = RectTransform::Of(*child);
        if (!element) {
            // A plain object groups its children without a rect of its own.
            VisitChildren(*child, rect, toScreen, alpha, list);
            continue;
        }
        // A canvas inside another tree draws on its own, in its own order.
        if (const Canvas* nested = element->GetCanvas(); nested && nested->Enabled()) continue;
        element->Layout(rect, toScreen);
        VisitElement(*element, alpha, list);
    }
}

}  // namespace engine
