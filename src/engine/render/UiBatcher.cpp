/*
 * Turns a UI draw list into one vertex array and a list of batches, each a run of quads from the
 * same atlas page. Commands are handled in list order, since later ones cover earlier ones, and a
 * new batch starts only when the page changes. Text is tried as a single line first and laid out
 * again with line breaking if that fails. Sprites and glyphs may be added to the atlas on the way,
 * so the atlas must be uploaded after Build and before the batches are drawn.
 */
#include "engine/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::uint32_t Pack(const Color& c) { return PackColor(c.r, c.g, c.b, c.a); }

// Where the sprite's border lies along one side, as fractions of the quad
// (0, first cut, second cut, 1). Borders that do not fit shrink together.
void Cuts(float low, float high, float length, float (&out)[4]) {
    // Both borders shrink by the same factor: 8 and 8 on a length of 10 become 5 and 5, giving
    // cuts 0, 0.5, 0.5, 1 and an empty middle. The length must be above zero, as it divides below.
    if (low + high > length && low + high > 0.f) {
        const float fit = length / (low + high);
        low *= fit;
        high *= fit;
    }
    out[0] = 0.f;
    out[1] = low / length;
    out[2] = 1.f - high / length;
    out[3] = 1.f;
}

}  // namespace

// Decodes one UTF-8 character and moves position past it; position must be inside the text. At
// least one byte is consumed even on bad input, so callers' loops end. For E2 82 AC the value
// grows from 0x2 to 0x82 to 0x20AC.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(position++);
    if (first < 0x80) return first;
    int length = 0;
    char32_t value = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 1;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 2;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 3;
        value = first & 0x07;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        // The offending byte is not consumed, so a character that follows a cut-off sequence is
        // still read as itself.
        if (position >= text.size() || (byte(position) & 0xC0) != 0x80) return kReplacement;
        value = (value << 6) | (byte(position++) & 0x3F);
    }
    return value;
}

// Only the count is reset. The vertex array keeps its size from earlier frames, so once it is
// large enough it no longer has to grow.
void UiBatcher::Build(const UiDrawList& list, UiAtlas& atlas, Font& font) {
    _vertexCount = 0;
    _batches.clear();
    _page = -1;
    for (const UiDrawCommand& command : list.Commands()) {
        if (command.color.a <= 0.f) continue;
        if (command.kind == UiDrawCommand::Kind::Quad) {
            AddQuad(command, atlas);
        } else {
            AddText(command, atlas, font);
        }
    }
}

void UiBatcher::UsePage(int page, const UiAtlas& atlas) {
    if (page == _page && !_batches.empty()) return;
    _page = page;
    // With four vertices per quad, the vertex count divided by 4 is the index of the batch's first
    // quad.
    _batches.push_back({atlas.Texture(page), static_cast<std::uint32_t>(_vertexCount / 4), 0});
}

// UsePage must have been called before, because the quad is counted in the last batch. Corners go
// bottom-left, bottom-right, top-right, top-left, and the texture coordinates follow that order.
// Space grows to at least 1024 vertices, then by doubling.
void UiBatcher::PushQuad(const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax, std::uint32_t color) {
    if (_vertexCount + 4 > _vertices.size()) _vertices.resize(std::max<std::size_t>(1024, _vertices.size() * 2));
    UiVertex* v = &_vertices[_vertexCount];
    v[0] = {corners[0].x, corners[0].y, uvMin.x, uvMin.y, color};
    v[1] = {corners[1].x, corners[1].y, uvMax.x, uvMin.y, color};
    v[2] = {corners[2].x, corners[2].y, uvMax.x, uvMax.y, color};
    v[3] = {corners[3].x, corners[3].y, uvMin.x, uvMax.y, color};
    _vertexCount += 4;
    ++_batches.back().quadCount;
}

void UiBatcher::AddQuad(const UiDrawCommand& command, UiAtlas& atlas) {
    const std::uint32_t color = Pack(command.color);
    if (!command.sprite) {
        // Any shared page will do; staying on the current one keeps the batch going.
        if (_page < 0 || !atlas.IsShared(_page)) UsePage(atlas.SharedPage(), atlas);
        // Both texture corners are the same point, so the whole quad samples white and shows its
        // plain colour.
        const Vector2 white = atlas.WhiteTexel(_page);
        PushQuad(command.corners, white, white, color);
        return;
    }
    const UiAtlas::Image& image = atlas.SpriteImage(*command.sprite);
    UsePage(image.page, atlas);
    const Vector4& border = command.sprite->Border();
    // A size of zero would be a divisor in Cuts, so such a quad takes the plain path.
    const bool sliced = border != Vector4(0.f) && command.size.x > 0.f && command.size.y > 0.f;
    if (sliced) {
        AddNineSlice(command, image, color);
    } else {
        PushQuad(command.corners, image.uvMin, image.uvMax, color);
    }
}

void UiBatcher::AddNineSlice(const UiDrawCommand& command, const UiAtlas::Image& image, std::uint32_t color) {
    const Sprite& sprite = *command.sprite;
    const Vector4& border = sprite.Border();  // left, bottom, right, top
    const float width = static_cast<float>(std::max(sprite.Width(), 1));
    const float height = static_cast<float>(std::max(sprite.Height(), 1));
    float fx[4], fy[4], tx[4], ty[4];
    Cuts(border.x, border.z, command.size.x, fx);
    Cuts(border.y, border.w, command.size.y, fy);
    Cuts(border.x, border.z, width, tx);
    Cuts(border.y, border.w, height, ty);
    const Vector2 origin = command.corners[0];
    const Vector2 across = command.corners[1] - origin;
    const Vector2 up = command.corners[3] - origin;
    const Vector2 uvSize = image.uvMax - image.uvMin;
    for (int row = 0; row < 3; ++row) {
        // Rows and columns of no extent, from a missing border or one squeezed to fit, emit no
        // quad.
        if (fy[row + 1] <= fy[row]) continue;
        for (int column = 0; column < 3; ++column) {
            if (fx[column + 1] <= fx[column]) continue;
            const Vector2 corners[4] = {
                origin + across * fx[column] + up * fy[row],
                origin + across * fx[column + 1] + up * fy[row],
                origin + across * fx[column + 1] + up * fy[row + 1],
                origin + across * fx[column] + up * fy[row + 1],
            };
            PushQuad(corners, image.uvMin + uvSize * Vector2(tx[column], ty[row]),
                     image.uvMin + uvSize * Vector2(tx[column + 1], ty[row + 1]), color);
        }
    }
}

// Splits text into byte ranges with their widths, at line breaks and at the last space before an
// overflow. With 10 per character and a box of 45, "ab cde" reaches 50 at the d: the first line is
// "ab" with width 20, and the next starts at the c with 50 - 30 = 20 already counted. A box width
// of zero or less turns wrapping off.
void UiBatcher::BreakLines(std::string_view text, Font::Face& face, float scale, float boxWidth, UiAtlas& atlas,
                           Font& font) {
    _lines.clear();
    std::size_t lineBegin = 0;
    float width = 0.f;
    // The last space of the line: where it may break, the width before it, the width after it.
    std::size_t spaceAt = std::string_view::npos;
    float beforeSpace = 0.f, afterSpace = 0.f;
    char32_t previous = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t at = position;
        const char32_t codepoint = NextCodePoint(text, position);
        if (codepoint == '\n') {
            _lines.push_back({lineBegin, at, width});
            lineBegin = position;
            width = 0.f;
            spaceAt = std::string_view::npos;
            previous = 0;
            continue;
        }
        const float kerning = previous ? font.Kerning(face, previous, codepoint) * scale : 0.f;
        const float advance = font.GlyphOf(face, codepoint, atlas).advance * scale;
        if (codepoint == ' ') {
            spaceAt = at;
            beforeSpace = width;
            afterSpace = width + kerning + advance;
        }
        width += kerning + advance;
        previous = codepoint;
        // A space may hang over the edge without causing a break. A word with no space before it
        // on its line is not split and runs past the box.
        if (width > boxWidth && boxWidth > 0.f && spaceAt != std::string_view::npos && codepoint != ' ') {
            _lines.push_back({lineBegin, spaceAt, beforeSpace});
            lineBegin = spaceAt + 1;
            width -= afterSpace;
            spaceAt = std::string_view::npos;
        }
    }
    // Added even for an empty rest, so there is at least one line, which FirstBaseline relies on
    // when it subtracts one.
    _lines.push_back({lineBegin, text.size(), width});
}

// Works with y pointing up and a descent that is negative below the baseline. In a box from 0 to
// 100, one line with ascent 16 and descent -4 is 20 high; centred, its top is at 60 and its
// baseline at 44.
float UiBatcher::FirstBaseline(const UiDrawCommand& command, const Font::Face& face, float scale,
                              std::size_t lines) const {
    const float low = command.corners[0].y;
    const float high = command.corners[2].y;
    const float ascent = face.ascent * scale;
    const float blockHeight = ascent - face.descent * scale + face.lineSkip * scale * static_cast<float>(lines - 1);
    // The alignment values count through three columns per row, so dividing by 3 gives the row and
    // the remainder, used in LineStart, the column.
    const int row = static_cast<int>(command.alignment) / 3;  // top, middle, bottom
    float top = high;
    if (row == 1) top = (low + high + blockHeight) * 0.5f;
    if (row == 2) top = low + blockHeight;
    // Whole-pixel baselines and line starts keep unscaled glyphs sharp.
    return std::round(top - ascent);
}

float UiBatcher::LineStart(const UiDrawCommand& command, float width) const {
    const float low = command.corners[0].x;
    const float high = command.corners[2].x;
    const int column = static_cast<int>(command.alignment) % 3;  // left, centre, right
    if (column == 1) return std::round((low + high - width) * 0.5f);
    if (column == 2) return std::round(high - width);
    return std::round(low);
}

void UiBatcher::AddText(const UiDrawCommand& command, UiAtlas& atlas, Font& font) {
    if (command.text.empty() || command.fontSize <= 0.f) return;
    float scale = 1.f;
    Font::Face* face = font.FaceFor(command.fontSize, scale);
    if (!face) return;
    if (!AddSingleLine(command, *face, scale, atlas, font)) AddLines(command, *face, scale, atlas, font);
}

// Most labels are one short line: lay it out once from the origin, measuring
// as it goes, then move it into place. Gives up, leaving nothing behind, on a
// line break or when the line must wrap.
bool UiBatcher::AddSingleLine(const UiDrawCommand& command, Font::Face& face, float scale, UiAtlas& atlas,
                              Font& font) {
    // Enough state to undo the attempt. The last batch's count is kept as well, because glyphs on
    // the same page are added to that batch rather than to a new one.
    const std::size_t firstVertex = _vertexCount;
    const std::size_t batchCount = _batches.size();
    const std::uint32_t lastBatchQuads = _batches.empty() ? 0 : _batches.back().quadCount;
    const int page = _page;
    const float boxWidth = command.corners[2].x - command.corners[0].x;
    const std::uint32_t color = Pack(command.color);
    float pen = 0.f;
    bool spaced = false;
    char32_t previous = 0;
    std::size_t position = 0;
    while (position < command.text.size()) {
        const char32_t codepoint = NextCodePoint(command.text, position);
        if (previous) pen += font.Kerning(face, previous, codepoint) * scale;
        previous = codepoint;
        spaced = spaced || codepoint == ' ';
        const Font::Glyph& glyph = font.GlyphOf(face, codepoint, atlas);
        if (glyph.page >= 0) {
            UsePage(glyph.page, atlas);
            const float x0 = pen + glyph.x0 * scale, x1 = pen + glyph.x1 * scale;
            const float y0 = glyph.y0 * scale, y1 = glyph.y1 * scale;
            const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            PushQuad(corners, glyph.uvMin, glyph.uvMax, color);
        }
        pen += glyph.advance * scale;
        // Without a space there is nowhere to wrap, so an overlong single word stays on this path,
        // just as BreakLines would leave it whole. Glyphs already put in the atlas stay there for
        // the second attempt.
        if (codepoint == '\n' || (spaced && boxWidth > 0.f && pen > boxWidth)) {
            _vertexCount = firstVertex;
            _batches.resize(batchCount);
            if (!_batches.empty()) _batches.back().quadCount = lastBatchQuads;
            _page = page;
            return false;
        }
    }
    // The start depends on the full width, known only now, so the vertices laid out from the
    // origin are shifted afterwards.
    const Vector2 offset(LineStart(command, pen), FirstBaseline(command, face, scale, 1));
    for (std::size_t i = firstVertex; i < _vertexCount; ++i) {
        _vertices[i].x += offset.x;
        _vertices[i].y += offset.y;
    }
    return true;
}

// Kerning starts afresh on each line, and the space or line break that ended a line lies outside
// its range, so it is not drawn.
void UiBatcher::AddLines(const UiDrawCommand& command, Font::Face& face, float scale, UiAtlas& atlas, Font& font) {
    BreakLines(command.text, face, scale, command.corners[2].x - command.corners[0].x, atlas, font);
    float baseline = FirstBaseline(command, face, scale, _lines.size());
    const std::uint32_t color = Pack(command.color);
    for (const Line& line : _lines) {
        float pen = LineStart(command, line.width);
        char32_t previous = 0;
        std::size_t position = line.begin;
        while (position < line.end) {
            const char32_t codepoint = NextCodePoint(command.text, position);
            if (previous) pen += font.Kerning(face, previous, codepoint) * scale;
            previous = codepoint;
            const Font::Glyph& glyph = font.GlyphOf(face, codepoint, atlas);
            if (glyph.page >= 0) {
                UsePage(glyph.page, atlas);
                const float x0 = pen + glyph.x0 * scale, x1 = pen + glyph.x1 * scale;
                const float y0 = baseline + glyph.y0 * scale, y1 = baseline + glyph.y1 * scale;
                const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                PushQuad(corners, glyph.uvMin, glyph.uvMax, color);
            }
            pen += glyph.advance * scale;
        }
        // Lines go downwards, so the baseline drops. Rounding the step keeps every baseline on a
        // whole pixel, as the first one already is.
        baseline -= std::round(face.lineSkip * scale);
    }
}

}  // namespace engine
