/*
 * Decodes a JSON sprite description and paints it into a Sprite. Load reads the size, then either
 * paints one shape built from the sprite's kind or, for a picture, each shape that ReadShape
 * decodes, in list order. The border comes last because its default may depend on the kind.
 * Malformed input is reported through the DecodeContext, which the helpers share with Load, and
 * the pixels gather in a SpritePainter local to the call.
 */
#include "engine/ui/sprite/SpriteLoader.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentReader.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/sprite/SpritePainter.h"

namespace engine {
namespace {

// Only JSON integers pass, so 64.0 is refused like 64.5. The cap also bounds the painter's buffer,
// which takes four floats per pixel: at most 2048 x 2048 x 4, about 16.8 million.
int ReadSide(const Json& value, DecodeContext& context) {
    constexpr const char* expected = "a whole number of pixels from 1 to 2048";
    if (!value.is_number_integer()) context.Fail(expected, value);
    const int side = ReadWholeNumber<int>(value, context);
    if (side < 1 || side > SpriteLoader::kMaxSize) context.Fail(expected, value);
    return side;
}

glm::ivec2 ReadSize(ContentReader& reader) {
    const Json& value = reader.Require("size");
    if (value.is_array()) {
        if (value.size() != 2) reader.Context().Fail("a size: [width, height] or one number", value);
        return {ReadSide(value[0], reader.Context()), ReadSide(value[1], reader.Context())};
    }
    const int side = ReadSide(value, reader.Context());
    return {side, side};
}

// The fallback is used only when the key is absent, so a written 0 overrides it. A single number
// sets all four sides.
Vector4 ReadBorder(ContentReader& reader, float fallback) {
    if (!reader.Has("border")) return Vector4(fallback);
    const Json& value = reader.Require("border");
    if (value.is_number()) {
        const float border = ReadFloat(value, reader.Context());
        if (border < 0.f) reader.Context().Fail("a border of at least 0 pixels", value);
        return Vector4(border);
    }
    Vector4 border;
    // Fills all four components through the address of the first, relying on Vector4 storing x, y,
    // z and w in a row.
    ReadNumbers(value, reader.Context(), &border.x, 4);
    if (glm::any(glm::lessThan(border, Vector4(0.f)))) {
        reader.Context().Fail("borders of at least 0 pixels", value);
    }
    return border;
}

// Decodes one entry of a picture. The prefix, such as "shapes[2].", ties the reader's field names
// to that entry. Which of a, b, radius and thickness are filled depends on the kind; the rest keep
// SpriteShape's defaults.
SpriteShape ReadShape(const Json& json, DecodeContext& context, const std::string& prefix) {
    ContentReader reader(json, context, prefix, "a shape");
    SpriteShape shape;
    const Json& kind = reader.Require("shape");
    if (kind == "circle") {
        reader.Allow({"shape", "color", "feather", "center", "radius"}, "a circle");
        shape.kind = SpriteShape::Kind::Circle;
        shape.a = reader.Point("center");
        shape.radius = reader.Number("radius", 0.f, 0.f, true);
    } else if (kind == "ring") {
        reader.Allow({"shape", "color", "feather", "center", "radius", "thickness"}, "a ring");
        shape.kind = SpriteShape::Kind::Ring;
        shape.a = reader.Point("center");
        shape.radius = reader.Number("radius", 0.f, 0.f, true);
        shape.thickness = reader.Number("thickness", 0.f, 0.f, true);
    } else if (kind == "roundedRect") {
        reader.Allow({"shape", "color", "feather", "min", "max", "radius"}, "a rounded rectangle");
        shape.kind = SpriteShape::Kind::RoundedRect;
        shape.a = reader.Point("min");
        shape.b = reader.Point("max");
        shape.radius = reader.Number("radius", 0.f, 0.f);
        // Equal coordinates pass, so a rectangle may have no width or height.
        if (shape.b.x < shape.a.x || shape.b.y < shape.a.y) {
            reader.Focus("max");
            context.Fail("a corner above and to the right of 'min'", json["max"]);
        }
    } else if (kind == "line") {
        reader.Allow({"shape", "color", "feather", "from", "to", "thickness"}, "a line");
        shape.kind = SpriteShape::Kind::Line;
        shape.a = reader.Point("from");
        shape.b = reader.Point("to");
        shape.thickness = reader.Number("thickness", 0.f, 0.f, true);
    } else if (kind == "polygon") {
        reader.Allow({"shape", "color", "feather", "points"}, "a polygon");
        shape.kind = SpriteShape::Kind::Polygon;
        const Json& points = reader.Require("points");
        if (!points.is_array() || points.size() < 3) {
            context.Fail("a list of at least 3 [x, y] points", points);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            reader.Focus("points[" + std::to_string(i) + "]");
            Vector2 point;
            ReadNumbers(points[i], context, &point.x, 2);
            shape.points.push_back(point);
        }
    } else {
        context.Fail("a shape (circle, ring, roundedRect, line or polygon)", kind);
    }
    shape.color = reader.ColorOr("color", Color::White());
    shape.feather = reader.Number("feather", 1.f, 0.01f);
    return shape;
}

}  // namespace

std::unique_ptr<Sprite> SpriteLoader::Load(const Json& document, DecodeContext& context) {
    ContentReader reader(document, context, "", "a sprite");
    // The kind is compared as JSON, so a value that is not a string matches no branch and ends in
    // the failure after the last one.
    const Json& kind = reader.Require("kind");
    const glm::ivec2 size = ReadSize(reader);
    const Vector2 extent(size);
    const float shortSide = std::min(extent.x, extent.y);
    const Vector2 centre = extent * 0.5f;
    SpritePainter painter(size.x, size.y);
    SpriteShape shape;
    float defaultBorder = 0.f;

    if (kind == "picture") {
        reader.Allow({"kind", "size", "border", "shapes"}, "a picture sprite");
        const Json& shapes = reader.Require("shapes");
        if (!shapes.is_array()) context.Fail("a list of shapes", shapes);
        // Later shapes blend over earlier ones, and the first one's colour is kept for clear
        // pixels. An empty list passes and leaves the sprite fully transparent.
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            painter.Paint(ReadShape(shapes[i], context, "shapes[" + std::to_string(i) + "]."));
        }
    } else {
        if (kind == "flat") {
            reader.Allow({"kind", "size", "border", "color"}, "a flat sprite");
            shape.kind = SpriteShape::Kind::RoundedRect;
            shape.b = extent;
        } else if (kind == "roundedRect") {
            reader.Allow({"kind", "size", "border", "color", "radius"}, "a rounded rectangle sprite");
            shape.kind = SpriteShape::Kind::RoundedRect;
            shape.b = extent;
            // Capped at half the short side: radius 32 on 96 x 40 becomes 20. The default border
            // takes the capped value, so two opposite borders add up to no more than the short
            // side and pass the check below.
            shape.radius = std::min(reader.Number("radius", 0.f, 0.f, true), shortSide * 0.5f);
            defaultBorder = shape.radius;
        } else if (kind == "circle") {
            reader.Allow({"kind", "size", "border", "color"}, "a circle sprite");
            shape.a = centre;
            shape.radius = shortSide * 0.5f;
        } else if (kind == "ring") {
            reader.Allow({"kind", "size", "border", "color", "thickness"}, "a ring sprite");
            shape.kind = SpriteShape::Kind::Ring;
            shape.a = centre;
            shape.radius = shortSide * 0.5f;
            shape.thickness = reader.Number("thickness", 0.f, 0.f, true);
        } else if (kind == "glow") {
            reader.Allow({"kind", "size", "border", "color"}, "a glow sprite");
            // The soft edge spans the whole radius: full at the centre,
            // nothing at the rim.
            shape.a = centre;
            // With a short side of 256 the radius is 64 and the feather 128, so the coverage 0.5 -
            // distance / 128 is 1 at the centre (distance -64) and 0 at 128 pixels out (distance
            // 64).
            shape.radius = shortSide * 0.25f;
            shape.feather = shortSide * 0.5f;
        } else {
            reader.Focus("kind");
            context.Fail("a sprite kind (flat, roundedRect, circle, ring, glow or picture)", kind);
        }
        shape.color = reader.ColorOr("color", Color::White());
        painter.Paint(shape);
    }

    const Vector4 border = ReadBorder(reader, defaultBorder);
    // Opposite borders are added: left and right against the width, bottom and top against the
    // height. On a width of 64, 32 + 32 fits and 40 + 30 does not.
    if (border.x + border.z > extent.x || border.y + border.w > extent.y) {
        reader.Focus("border");
        context.Fail("expected a border that fits inside the sprite's " + std::to_string(size.x) + "x" +
                     std::to_string(size.y) + " pixels");
    }
    context.SetField("");
    return std::make_unique<Sprite>(painter.Finish(border));
}

void SpriteLoader::Register() { AssetStore::RegisterLoader<Sprite>(&SpriteLoader::Load); }

}  // namespace engine
