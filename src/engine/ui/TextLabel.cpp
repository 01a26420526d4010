/*
 * Turns a label into text draw commands and decodes alignment names from content. Draw finds the
 * upright screen box and the pixel font size, then fills one command; AddOutline adds eight
 * recoloured, shifted copies of it before Draw adds the command itself. Both work from the layout
 * already stored in the RectTransform, so the element must be laid out first.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct AlignmentName {
    const char* name;
    TextAlignment alignment;
};

constexpr AlignmentName kAlignmentNames[] = {
    {"topLeft", TextAlignment::TopLeft},       {"top", TextAlignment::Top},
    {"topRight", TextAlignment::TopRight},     {"left", TextAlignment::Left},
    {"center", TextAlignment::Center},         {"right", TextAlignment::Right},
    {"bottomLeft", TextAlignment::BottomLeft}, {"bottom", TextAlignment::Bottom},
    {"bottomRight", TextAlignment::BottomRight},
};

}  // namespace

Resolver<TextAlignment> FieldCodec<TextAlignment>::Decode(const Json& value, DecodeContext& context) {
    constexpr const char* expected =
        "an alignment (topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight)";
    if (!value.is_string()) context.Fail(expected, value);
    const std::string name = value.get<std::string>();
    // The match is exact, case included, so "TopLeft" is refused while "topLeft" passes.
    for (const AlignmentName& entry : kAlignmentNames) {
        if (name == entry.name) return Constant(entry.alignment);
    }
    context.Fail(expected, value);
}

void TextLabel::DescribeFields(Fields<TextLabel>& fields) {
    fields.Add("text", &TextLabel::_text)
        .Add("fontSize", &TextLabel::_fontSize)
        .Add("color", &TextLabel::_color)
        .Add("alignment", &TextLabel::_alignment)
        .Add("outlineColor", &TextLabel::_outlineColor)
        .Add("outlineWidth", &TextLabel::_outlineWidth);
}

void TextLabel::Draw(UiDrawList& list, const RectTransform& rect, float alpha) const {
    const float a = _color.a * alpha;
    // Clear text also skips the outline, whatever the outline's own alpha.
    if (_text.empty() || a <= 0.f) return;
    Vector2 corners[4];
    rect.GetScreenCorners(corners);
    Vector2 low = corners[0];
    Vector2 high = corners[0];
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    UiDrawCommand command;
    command.kind = UiDrawCommand::Kind::Text;
    command.corners[0] = low;
    command.corners[1] = {high.x, low.y};
    command.corners[2] = high;
    command.corners[3] = {low.x, high.y};
    command.size = high - low;
    command.color = _color.WithAlpha(a);
    command.text = _text;
    // The length of the mapped y axis carries the canvas and element scale but no rotation: size
    // 40 with a length of 1.5 gives 60 pixels.
    command.fontSize = _fontSize * glm::length(rect.ToScreen().y);
    command.alignment = _alignment;
    AddOutline(list, command, alpha);
    list.Add(command);
}

void TextLabel::AddOutline(UiDrawList& list, const UiDrawCommand& text, float alpha) const {
    const float a = _outlineColor.a * alpha;
    if (a <= 0.f || _outlineWidth <= 0.f || _fontSize <= 0.f) return;
    // The ratio of pixel to canvas font size recovers the scale Draw applied: width 3 at 60 / 40
    // gives 4.5 pixels. The guard above keeps the divisor over zero.
    const float width = _outlineWidth * text.fontSize / _fontSize;
    // The diagonals a little shorter, so the outline is as thick all round.
    constexpr float kDiagonal = 0.7071f;
    static constexpr Vector2 kDirections[] = {{1.f, 0.f},           {-1.f, 0.f},          {0.f, 1.f},
                                              {0.f, -1.f},          {kDiagonal, kDiagonal}, {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal}, {-kDiagonal, -kDiagonal}};
    // Around a glyph about four copies overlap; each is fainter so that a
    // faded label's outline fades with it instead of piling up dark.
    constexpr float kOverlap = 4.f;
    UiDrawCommand shifted = text;
    // Four layers of this alpha blend back to a: for 0.5 each copy gets about 0.16, as 1 - 0.84^4
    // is about 0.5. From 1 up the power is skipped, because a negative base would give NaN.
    shifted.color = _outlineColor.WithAlpha(a >= 1.f ? 1.f : 1.f - std::pow(1.f - a, 1.f / kOverlap));
    for (const Vector2& direction : kDirections) {
        for (int corner = 0; corner < 4; ++corner) shifted.corners[corner] = text.corners[corner] + direction * width;
        list.Add(shifted);
    }
}

}  // namespace engine
