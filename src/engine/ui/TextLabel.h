#pragma once

#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class Fields;

// A line or block of text laid out by the renderer inside the element's
// rect. The font size is in canvas units (reference pixels) and scales with
// the canvas and the element. Text never catches taps. Turns are not applied
// to text: it is drawn in the upright box around the rotated rect.
// An outline ("outlineColor", "outlineWidth" in canvas units) is the same
// text drawn first, shifted around the glyphs in eight directions, so it
// works with any font and any glyph rasteriser.
class TextLabel final : public Graphic {
public:
    static void DescribeFields(Fields<TextLabel>& fields);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    const Color& OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutline(const Color& color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }

    bool IsRaycastTarget() const override { return false; }
    void Draw(UiDrawList& list, const RectTransform& rect, float alpha) const override;

private:
    void AddOutline(UiDrawList& list, const UiDrawCommand& text, float alpha) const;

    std::string _text;
    float _fontSize = 40.f;
    TextAlignment _alignment = TextAlignment::Center;
    Color _outlineColor{0.f, 0.f, 0.f, 0.f};
    float _outlineWidth = 0.f;
};

// Alignments are written by name: "topLeft", "top", "topRight", "left",
// "center", "right", "bottomLeft", "bottom", "bottomRight".
template <>
struct FieldCodec<TextAlignment> {
    static Resolver<TextAlignment> Decode(const Json& value, DecodeContext& context);
};

}  // namespace engine
