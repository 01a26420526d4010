#include "engine/ui/Image.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::DescribeFields(Fields<Image>& fields) {
    fields.Add("sprite", &Image::_sprite)
        .Add("color", &Image::_color)
        .Add("raycastTarget", &Image::_raycastTarget);
}

void Image::Draw(UiDrawList& list, const RectTransform& rect, float alpha) const {
    const Color color{_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a * alpha};
    if (color.a <= 0.f) return;
    UiDrawCommand command;
    command.kind = UiDrawCommand::Kind::Quad;
    rect.GetScreenCorners(command.corners);
    // Canvas units, so that nine-slice corners scale with the canvas and
    // with pop-in tweens like the rest of the element.
    command.size = rect.Rect().size;
    command.sprite = _sprite;
    command.color = color;
    list.Add(command);
}

}  // namespace engine
