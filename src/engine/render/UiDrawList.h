#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

enum class TextAlignment : std::uint8_t {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

// What the UI draws this frame, back to front, in screen pixels (origin at
// the bottom-left, y up). The UI fills it during the render stage and the
// renderer draws it over the 3D scene.
struct UiDrawCommand {
    enum class Kind : std::uint8_t { Quad, Text };
    Kind kind = Kind::Quad;
    // Quad: the four corners (bottom-left, bottom-right, top-right, top-left),
    // already rotated and scaled; drawn with the sprite (nine-sliced by its
    // border against `size`) or flat when the sprite is null.
    Vector2 corners[4];
    Vector2 size{0.f};
    const Sprite* sprite = nullptr;
    Color color;
    // Text: laid out inside the axis-aligned box corners[0]..corners[2].
    std::string_view text;  // owned by the UI element; valid while the list is drawn
    float fontSize = 0.f;   // pixels
    TextAlignment alignment = TextAlignment::Center;
};

class UiDrawList {
public:
    void Clear() { _commands.clear(); }
    void Add(const UiDrawCommand& command) { _commands.push_back(command); }
    const std::vector<UiDrawCommand>& Commands() const { return _commands; }

private:
    std::vector<UiDrawCommand> _commands;
};

// Fills the frame's UI draw list; the UI system implements it, installs
// itself as the active source, and the renderer asks it once per frame.
class UiDrawListSource {
public:
    virtual ~UiDrawListSource() = default;
    virtual void BuildUiDrawList(UiDrawList& list, float screenWidth, float screenHeight) = 0;

    static UiDrawListSource* Active() { return _active; }
    static void SetActive(UiDrawListSource* source) { _active = source; }

private:
    static inline UiDrawListSource* _active = nullptr;
};

}  // namespace engine
