/*
 * Works out, once a frame, the scale and screen position of a UI tree's root rect. MakeView
 * gathers the screen size and camera figures, PlaceRoot hands them to the overlay or the world
 * branch, and a branch that succeeds ends in the root's SetRootLayout. _placed tells whether it
 * did; after a failure _screenBounds still holds the previous placement. Awake must have run
 * first, since both branches use the _root it sets.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Starts at 1, so an enabled canvas never shares the 0 that _sequence begins with.
std::uint64_t g_nextSequence = 1;
}  // namespace

Resolver<CanvasRenderMode> FieldCodec<CanvasRenderMode>::Decode(const Json& value, DecodeContext& context) {
    if (value == "overlay") return Constant(CanvasRenderMode::Overlay);
    if (value == "world") return Constant(CanvasRenderMode::World);
    context.Fail("a render mode (\"overlay\" or \"world\")", value);
}

void Canvas::DescribeFields(Fields<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::_renderMode)
        .Add("sortOrder", &Canvas::_sortOrder)
        .Add("referenceResolution", &Canvas::_referenceResolution)
        .Add("minimumScale", &Canvas::_minimumScale);
}

Canvas::View Canvas::MakeView(float screenWidth, float screenHeight) {
    View view;
    view.screenSize = {screenWidth, screenHeight};
    view.camera = Camera::Main();
    if (view.camera && screenHeight > 0.f) {
        view.viewProjection = view.camera->ViewProjection(screenWidth / screenHeight);
        // OrthographicSize counts as half the visible height: a size of 5 on a screen 1920 pixels
        // high gives 192 pixels per world unit.
        view.pixelsPerWorldUnit = screenHeight / (2.f * view.camera->OrthographicSize());
    }
    return view;
}

void Canvas::Awake() { _root = &RectTransform::Require(GetGameObject()); }

void Canvas::OnEnable() {
    // Taken anew on each enable, so a canvas switched off and on again moves above others of equal
    // sort order.
    _sequence = g_nextSequence++;
    UiSystem::Get().AddCanvas(*this);
}

void Canvas::OnDisable() {
    _placed = false;
    UiSystem::Get().RemoveCanvas(*this);
}

bool Canvas::DrawsBefore(const Canvas& other) const {
    if (_renderMode != other._renderMode) return _renderMode == CanvasRenderMode::World;
    if (_sortOrder != other._sortOrder) return _sortOrder < other._sortOrder;
    return _sequence < other._sequence;
}

bool Canvas::PlaceRoot(const View& view) {
    if (_renderMode == CanvasRenderMode::Overlay) {
        PlaceOverlay(view);
    } else {
        PlaceInWorld(view);
    }
    return _placed;
}

float Canvas::OverlayScale(const View& view) const {
    // The floor of 1 keeps a zero reference from dividing by zero. On a 1536x2048 screen the
    // default reference fits 1.42 times across and 1.07 times down; the smaller wins, and the
    // canvas rect becomes 1440x1920 units.
    const Vector2 fit = view.screenSize / glm::max(_referenceResolution, Vector2(1.f));
    return std::min(fit.x, fit.y);
}

void Canvas::PlaceOverlay(const View& view) {
    const float scale = OverlayScale(view);
    _scaleFactor = Vector2(scale);
    _placed = scale > 0.f;
    // A screen without area gives scale 0, which the next line would divide by.
    if (!_placed) return;
    _root->SetRootLayout({Vector2(0.f), view.screenSize / scale}, Affine2::Scale(Vector2(0.f), _scaleFactor));
    _screenBounds = {Vector2(0.f), view.screenSize};
}

void Canvas::PlaceInWorld(const View& view) {
    _placed = false;
    if (!view.camera) return;
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    const Vector4 clip = view.viewProjection * toWorld[3];
    // Orthographic: w is 1 and clip z runs from -1 at the near plane to 1 at the far one.
    if (clip.z < -1.f || clip.z > 1.f) return;
    const Vector2 anchor{(clip.x * 0.5f + 0.5f) * view.screenSize.x,
                         (clip.y * 0.5f + 0.5f) * view.screenSize.y};
    // Column lengths give the scale without the rotation, so a turned object still gets an upright
    // panel.
    const Vector2 worldScale{glm::length(Vector3(toWorld[0])), glm::length(Vector3(toWorld[1]))};
    _scaleFactor = worldScale * view.pixelsPerWorldUnit;
    const float least = _minimumScale * OverlayScale(view);
    // Both axes grow by the same ratio, which keeps the panel's proportions: with least 0.4, a
    // scale of (0.2, 0.1) becomes (0.8, 0.4).
    if (_scaleFactor.y > 0.f && _scaleFactor.y < least) _scaleFactor *= least / _scaleFactor.y;
    const UiRect rect{-_root->Pivot() * _root->SizeDelta(), _root->SizeDelta()};
    // Panels of fighters far off the screen cost nothing. The margin of a
    // whole panel size leaves room for labels that spill out of the panel.
    const Vector2 low = anchor + rect.min * _scaleFactor;
    const Vector2 high = anchor + rect.Max() * _scaleFactor;
    const Vector2 margin = glm::abs(high - low);
    if (high.x + margin.x < 0.f || high.y + margin.y < 0.f || low.x - margin.x > view.screenSize.x ||
        low.y - margin.y > view.screenSize.y) {
        return;
    }
    _root->SetRootLayout(rect, Affine2::Scale(anchor, _scaleFactor));
    // A negative sizeDelta puts low beyond high, hence the min and abs.
    _screenBounds = {glm::min(low, high), glm::abs(high - low)};
    _placed = true;
}

}  // namespace engine
