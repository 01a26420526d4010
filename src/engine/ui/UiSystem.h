#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Transform;
struct UiRect;
struct Affine2;

// Lays out and draws every canvas, and owns the event system. Once per
// frame the renderer asks it for the UI draw list; it builds it back to
// front: canvases in draw order (world ones first, then by sort order),
// each tree depth-first with parents under their children and earlier
// siblings under later ones. Inactive objects are skipped with everything
// below them, and group alphas multiply down the tree. A steady frame
// allocates nothing: the canvas list and the draw list keep their capacity.
class UiSystem final : public UiDrawListSource {
public:
    static UiSystem& Get();

    EventSystem& Events() { return _events; }

    void BuildUiDrawList(UiDrawList& list, float screenWidth, float screenHeight) override;
    // Lays every canvas out for a screen of this size, drawing nothing.
    void UpdateLayout(float screenWidth, float screenHeight);

    // Live canvases in draw order as of the last layout, back to front.
    const std::vector<Canvas*>& Canvases() const { return _canvases; }
    // The canvases the last layout placed, and so the most that can be placed
    // now (one switched off since is placed no longer): 0 while nothing is
    // laid out, as in a headless run.
    std::size_t PlacedCanvases() const { return _placedCanvases; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    UiSystem() : _events(*this) {}

    void Run(UiDrawList* list, float screenWidth, float screenHeight);
    void SortCanvases();
    void VisitElement(RectTransform& element, float alpha, UiDrawList* list);
    void VisitChildren(const Transform& node, const UiRect& rect, const Affine2& toScreen, float alpha,
                       UiDrawList* list);

    EventSystem _events;
    std::vector<Canvas*> _canvases;
    std::size_t _placedCanvases = 0;
};

}  // namespace engine
