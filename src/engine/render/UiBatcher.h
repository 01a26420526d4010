#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// Turns the UI draw list into textured quads, in order, back to front:
// sprites nine-sliced against the command's size, flat quads on the atlas's
// white block, labels laid out glyph by glyph. Consecutive quads on one
// texture form one batch. Keeps its buffers from frame to frame.
class UiBatcher {
public:
    void Build(const UiDrawList& list, UiAtlas& atlas, Font& font);

    std::span<const UiVertex> Vertices() const { return {_vertices.data(), _vertexCount}; }
    const std::vector<UiBatch>& Batches() const { return _batches; }

private:
    struct Line {
        std::size_t begin, end;  // bytes of the text
        float width;
    };

    void AddQuad(const UiDrawCommand& command, UiAtlas& atlas);
    void AddNineSlice(const UiDrawCommand& command, const UiAtlas::Image& image, std::uint32_t color);
    void AddText(const UiDrawCommand& command, UiAtlas& atlas, Font& font);
    bool AddSingleLine(const UiDrawCommand& command, Font::Face& face, float scale, UiAtlas& atlas, Font& font);
    void AddLines(const UiDrawCommand& command, Font::Face& face, float scale, UiAtlas& atlas, Font& font);
    float FirstBaseline(const UiDrawCommand& command, const Font::Face& face, float scale, std::size_t lines) const;
    float LineStart(const UiDrawCommand& command, float width) const;
    void BreakLines(std::string_view text, Font::Face& face, float scale, float boxWidth, UiAtlas& atlas,
                    Font& font);
    void UsePage(int page, const UiAtlas& atlas);
    void PushQuad(const Vector2 (&corners)[4], Vector2 uvMin, Vector2 uvMax, std::uint32_t color);

    // Grown, never shrunk; the first _vertexCount entries are this frame's.
    std::vector<UiVertex> _vertices;
    std::size_t _vertexCount = 0;
    std::vector<UiBatch> _batches;
    std::vector<Line> _lines;
    int _page = -1;
};

// Reads one code point and moves past it; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& position);

}  // namespace engine
