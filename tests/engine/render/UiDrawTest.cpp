/*
 * Feeds scripted UI commands to the render system and checks the vertices and batches that reach
 * the backend. A test queues quads and texts in ScriptedUi, and Render asks it for them and turns
 * them into quads of four vertices. The commands stay queued from frame to frame, so a test that
 * wants a new picture clears them first. Positions have y pointing up, and quads come out in the
 * order of their commands, which is how the tests find a quad by its index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiDrawList.h"
#include "support/EngineFixture.h"
#include "support/RecordingBackend.h"

namespace {

using engine::TextAlignment;
using engine::UiDrawCommand;
using engine::Vector2;

// Hands the renderer a fixed list of commands; keeps the texts alive.
class ScriptedUi final : public engine::UiDrawListSource {
public:
    void BuildUiDrawList(engine::UiDrawList& list, float, float) override {
        for (const UiDrawCommand& command : commands) list.Add(command);
    }

    // The corners go round from the low one through (high.x, low.y) to the high one. A size of
    // zero, the default, means the sprite is stretched whole rather than sliced.
    void Quad(Vector2 low, Vector2 high, engine::Color color, const engine::Sprite* sprite = nullptr,
              Vector2 size = Vector2(0.f)) {
        UiDrawCommand command;
        command.corners[0] = low;
        command.corners[1] = {high.x, low.y};
        command.corners[2] = high;
        command.corners[3] = {low.x, high.y};
        command.color = color;
        command.sprite = sprite;
        command.size = size;
        commands.push_back(command);
    }
    void Text(std::string text, Vector2 low, Vector2 high, float fontSize, TextAlignment alignment) {
        Quad(low, high, engine::Color::White());
        UiDrawCommand& command = commands.back();
        command.kind = UiDrawCommand::Kind::Text;
        // The deque owns the text. It can grow at its end without moving the strings it holds,
        // which a vector could not promise when it reallocates, so what earlier commands refer to
        // stays in place.
        command.text = _texts.emplace_back(std::move(text));
        command.fontSize = fontSize;
        command.alignment = alignment;
    }

    std::vector<UiDrawCommand> commands;

private:
    std::deque<std::string> _texts;
};

struct Box {
    // Starts inside out, so the first vertex sets all four sides.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

engine::Sprite SolidSprite(int width, int height, engine::Vector4 border = engine::Vector4(0.f)) {
    return engine::Sprite(width, height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 0xFF), border);
}

class UiDrawTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RenderSystem::Get().SetBackend(&_backend);
        engine::UiDrawListSource::SetActive(&_ui);
    }
    void TearDown() override {
        // Both pointers lead to members of this fixture and have to be cleared before it is
        // destroyed.
        engine::UiDrawListSource::SetActive(nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
        EngineFixture::TearDown();
    }

    void Render() { engine::RenderSystem::Get().Render(); }

    // The box around quads [first, first + count).
    Box BoxOf(std::size_t firstQuad, std::size_t count) const {
        Box box;
        // Quad n owns vertices 4n to 4n + 3, so quad 4 is read from 16 to 19. The range has to lie
        // within the last frame's vertices, so check QuadCount before calling.
        for (std::size_t i = firstQuad * 4; i < (firstQuad + count) * 4; ++i) {
            const engine::UiVertex& v = _backend.uiVertices[i];
            box.minX = std::min(box.minX, v.x);
            box.maxX = std::max(box.maxX, v.x);
            box.minY = std::min(box.minY, v.y);
            box.maxY = std::max(box.maxY, v.y);
        }
        return box;
    }
    std::size_t QuadCount() const { return _backend.uiVertices.size() / 4; }

    testing_support::RecordingBackend _backend;
    ScriptedUi _ui;
};

TEST_F(UiDrawTest, CommandsDrawInOrderAndShareABatchUntilTheTextureChanges) {
    const engine::Sprite poster = SolidSprite(300, 300);  // too big to share a page
    _ui.Quad({0, 0}, {10, 10}, {1, 0, 0, 1});
    _ui.Text("Hi", {0, 0}, {100, 40}, 24.f, TextAlignment::Center);
    _ui.Quad({5, 5}, {15, 15}, {0, 0, 1, 1});
    _ui.Quad({0, 0}, {300, 300}, engine::Color::White(), &poster);
    // Green samples the first texture again but has to stay above the poster, so it cannot join
    // the first batch: three batches, not two.
    _ui.Quad({0, 0}, {20, 20}, {0, 1, 0, 1});
    _ui.Quad({0, 0}, {20, 20}, {0, 1, 0, 0});  // invisible: skipped
    Render();

    ASSERT_EQ(_backend.uiBatches.size(), 3u);
    EXPECT_EQ(_backend.uiBatches[0].quadCount, 4u);  // red, two glyphs, blue
    EXPECT_EQ(_backend.uiBatches[1].quadCount, 1u);
    EXPECT_NE(_backend.uiBatches[1].texture, _backend.uiBatches[0].texture);
    EXPECT_EQ(_backend.uiBatches[2].texture, _backend.uiBatches[0].texture);
    EXPECT_EQ(QuadCount(), 6u);
    EXPECT_EQ(_backend.uiVertices[0].color, engine::PackColor(1, 0, 0, 1));
    EXPECT_EQ(_backend.uiVertices[3 * 4].color, engine::PackColor(0, 0, 1, 1));
    EXPECT_EQ(_backend.uiVertices[5 * 4].color, engine::PackColor(0, 1, 0, 1));
    EXPECT_EQ(engine::RenderSystem::Get().Stats().uiDrawCalls, 3);
}

TEST_F(UiDrawTest, BorderedSpritesAreNineSlicedAgainstTheCommandsSize) {
    const engine::Sprite panel = SolidSprite(16, 16, {4, 4, 4, 4});
    // Drawn at twice the command's size, as a canvas scaled up draws it.
    _ui.Quad({10, 10}, {210, 110}, engine::Color::White(), &panel, {100, 50});
    Render();
    ASSERT_EQ(QuadCount(), 9u);
    const Box corner = BoxOf(0, 1);
    EXPECT_FLOAT_EQ(corner.minX, 10.f);
    EXPECT_FLOAT_EQ(corner.maxX, 18.f);
    EXPECT_FLOAT_EQ(corner.maxY, 18.f);
    const Box middle = BoxOf(4, 1);
    EXPECT_FLOAT_EQ(middle.minX, 18.f);
    EXPECT_FLOAT_EQ(middle.maxX, 202.f);
    const float cornerU = _backend.uiVertices[1].u - _backend.uiVertices[0].u;
    const float middleU = _backend.uiVertices[4 * 4 + 1].u - _backend.uiVertices[4 * 4].u;
    EXPECT_NEAR(middleU, cornerU * 2.f, 1e-6f) << "8 of the 16 texels lie between the borders";

    _ui.commands.clear();
    // Borders of 4 and 4 do not fit in 6, so they shrink to 3 each and nothing is left between
    // them: four corner quads, plus one for the sprite without a size, make 5.
    _ui.Quad({0, 0}, {6, 6}, engine::Color::White(), &panel, {6, 6});  // smaller than its borders
    _ui.Quad({0, 0}, {50, 50}, engine::Color::White(), &panel);         // no size: stretched whole
    Render();
    EXPECT_EQ(QuadCount(), 5u);
    EXPECT_FLOAT_EQ(BoxOf(0, 1).maxX, 3.f);
}

TEST_F(UiDrawTest, LabelsSitInTheirBoxAsAligned) {
    struct Case {
        TextAlignment alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {
        {TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 1, 0},    {TextAlignment::TopRight, 2, 0},
        {TextAlignment::Left, 0, 1},       {TextAlignment::Center, 1, 1}, {TextAlignment::Right, 2, 1},
        {TextAlignment::BottomLeft, 0, 2}, {TextAlignment::Bottom, 1, 2}, {TextAlignment::BottomRight, 2, 2},
    };
    for (const Case& c : cases) {
        _ui.commands.clear();
        _ui.Text("Korvo", {100, 100}, {400, 200}, 24.f, c.alignment);
        Render();
        ASSERT_EQ(QuadCount(), 5u);
        const Box ink = BoxOf(0, 5);
        EXPECT_GE(ink.minX, 100.f);
        EXPECT_LE(ink.maxX, 400.f);
        EXPECT_GE(ink.minY, 100.f);
        EXPECT_LE(ink.maxY, 200.f);
        // One gap per column: to the left edge, between the centres, to the right edge. The
        // alignment under test picks the entry that has to be near zero; TopRight picks 400 - maxX
        // and, below, 200 - maxY, as the top is the high y.
        const float horizontal[] = {ink.minX - 100.f, (ink.minX + ink.maxX) * 0.5f - 250.f, 400.f - ink.maxX};
        EXPECT_LT(std::abs(horizontal[c.column]), 4.f) << static_cast<int>(c.alignment);
        // Capitals stop short of the ascent line, and nothing here reaches below the baseline.
        const float vertical[] = {200.f - ink.maxY, (ink.minY + ink.maxY) * 0.5f - 150.f, ink.minY - 100.f};
        EXPECT_LT(std::abs(vertical[c.row]), 8.f) << static_cast<int>(c.alignment);
    }
}

TEST_F(UiDrawTest, LongLabelsWrapAtSpacesAndBigFontsDrawBigger) {
    _ui.Text("one two three four", {0, 0}, {70, 200}, 20.f, TextAlignment::TopLeft);
    _ui.Text("A\nB", {0, 0}, {400, 400}, 20.f, TextAlignment::TopLeft);
    _ui.Text("H", {0, 0}, {400, 400}, 24.f, TextAlignment::Center);
    _ui.Text("H", {0, 0}, {400, 400}, 48.f, TextAlignment::Center);
    Render();
    // Spaces give no quads: 3 + 3 + 5 + 4 letters make 15, then A and B are quads 15 and 16, and
    // the two H are 17 and 18.
    ASSERT_EQ(QuadCount(), 15u + 2u + 2u);
    std::set<int> rows;
    for (std::size_t quad = 0; quad < 15; ++quad) {
        // Low edges are put in steps of 10: 173 and 178 both give 17. Three rows or more means the
        // text wrapped at least twice.
        rows.insert(static_cast<int>(BoxOf(quad, 1).minY) / 10);
        EXPECT_LE(BoxOf(quad, 1).maxX, 70.f) << quad;
    }
    EXPECT_GE(rows.size(), 3u);
    EXPECT_GT(BoxOf(15, 1).minY, BoxOf(16, 1).maxY) << "a newline starts a lower line";
    const float small = BoxOf(17, 1).maxY - BoxOf(17, 1).minY;
    const float big = BoxOf(18, 1).maxY - BoxOf(18, 1).minY;
    EXPECT_NEAR(big / small, 2.f, 0.1f);
}

TEST_F(UiDrawTest, GlyphsAndSpritesAreUploadedOnceAndKept) {
    const engine::Sprite ring = SolidSprite(32, 32);
    // The last two bytes are UTF-8 for one letter, so the text has eight glyphs, not nine.
    _ui.Text("Score 12 \xC3\x85", {0, 0}, {300, 50}, 32.f, TextAlignment::Left);
    _ui.Quad({0, 0}, {32, 32}, engine::Color::White(), &ring);
    Render();
    EXPECT_EQ(QuadCount(), 9u);  // eight glyphs and the sprite
    // The count runs on across frames, so an equal value after the second Render means no new
    // upload.
    const int uploads = _backend.textureUpdates;
    EXPECT_GT(uploads, 0);
    Render();
    EXPECT_EQ(_backend.textureUpdates, uploads);
    EXPECT_EQ(QuadCount(), 9u);

    engine::UiDrawListSource::SetActive(nullptr);
    Render();
    EXPECT_TRUE(_backend.calls.empty());
}

}  // namespace
