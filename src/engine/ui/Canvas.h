#pragma once

#include <cstdint>

#include "engine/assets/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

template <class T>
class Fields;
class Camera;
class RectTransform;

enum class CanvasRenderMode : std::uint8_t { Overlay, World };

// The root of a UI tree: every element below its object is laid out inside
// its rect and drawn with it.
//
// An overlay canvas covers the screen. It is designed at the reference
// resolution (1080x1920, portrait) and scaled so that the reference fits
// inside the screen with its aspect kept: nothing designed is ever cut off,
// on tall phones and on squat tablets alike, and elements anchored to the
// canvas edges still reach the real screen edges because the canvas rect is
// the whole screen (wider or taller than the reference in canvas units).
// Higher sort orders draw later, on top, and get taps first.
//
// A world canvas sits on an object in the 3D scene (the panel above a
// fighter). It is drawn facing the camera, its pivot at the point where the
// main camera sees its object, with its RectTransform's sizeDelta as its
// size in canvas units. One canvas unit is one world unit times the canvas
// object's world scale, so the panel follows the camera's zoom and grows
// with its fighter, but never smaller than "minimumScale" times the scale an
// overlay canvas has on this screen (so its text stays readable however far
// the camera zooms out). World canvases draw before every overlay canvas; one
// whose panel is far off the screen is neither laid out nor drawn.
class Canvas final : public Component {
public:
    static void DescribeFields(Fields<Canvas>& fields);

    // What a canvas needs of the frame to place itself.
    struct View {
        Vector2 screenSize{0.f};
        const Camera* camera = nullptr;
        Matrix4 viewProjection{1.f};
        float pixelsPerWorldUnit = 0.f;
    };
    static View MakeView(float screenWidth, float screenHeight);

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    // Screen pixels per canvas unit along x and y, as of the last layout.
    const Vector2& ScaleFactor() const { return _scaleFactor; }
    // False when the last layout found nowhere to draw it (no camera, its
    // object behind the camera or far off the screen).
    bool IsPlaced() const { return _placed; }
    // Where the root rect was drawn, in screen pixels, as of the last layout.
    const UiRect& ScreenBounds() const { return _screenBounds; }
    float MinimumScale() const { return _minimumScale; }
    void SetMinimumScale(float scale) { _minimumScale = scale; }
    // The canvas's own element, the root rect of its tree.
    RectTransform& Root() const { return *_root; }

    // Lays out the root for this frame; returns IsPlaced().
    bool PlaceRoot(const View& view);
    // Draw order among canvases: world before overlay, then sort order, then
    // the order in which they were last switched on.
    bool DrawsBefore(const Canvas& other) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float OverlayScale(const View& view) const;
    void PlaceOverlay(const View& view);
    void PlaceInWorld(const View& view);

    CanvasRenderMode _renderMode = CanvasRenderMode::Overlay;
    int _sortOrder = 0;
    Vector2 _referenceResolution{1080.f, 1920.f};
    Vector2 _scaleFactor{1.f};
    float _minimumScale = 0.f;
    UiRect _screenBounds;
    bool _placed = false;
    std::uint64_t _sequence = 0;
    RectTransform* _root = nullptr;
};

// Render modes are written by name: "overlay" or "world".
template <>
struct FieldCodec<CanvasRenderMode> {
    static Resolver<CanvasRenderMode> Decode(const Json& value, DecodeContext& context);
};

}  // namespace engine
