/*
 * Checks the list of commands built for drawing the UI: which graphics get in, in what order, and
 * with what colour, corners and size. Each test builds a small tree through the fixture, calls
 * Draw() and reads the commands by position, so indices follow draw order and skip graphics that
 * draw nothing. Corners come out in screen pixels, here half the canvas units in which elements
 * are placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"

namespace {

using engine::Color;
using engine::UiDrawCommand;

class DrawListTest : public ui_test::UiFixture {
protected:
    // Each element is told apart in the list by its red channel.
    static Color Tag(int tag, float alpha = 1.f) { return {static_cast<float>(tag) / 10.f, 0.f, 0.f, alpha}; }

    // Adding 0.5 before the cast rounds to the nearest tag; a bare cast would turn a product just
    // under 3 into 2.
    static std::vector<int> Tags(const engine::UiDrawList& list) {
        std::vector<int> tags;
        for (const UiDrawCommand& command : list.Commands())
            tags.push_back(static_cast<int>(command.color.r * 10.f + 0.5f));
        return tags;
    }
};

TEST_F(DrawListTest, CanvasesDrawBySortOrderEachTreeDepthFirstParentsUnderTheirChildren) {
    engine::Canvas& front = MakeCanvas(1, "Front");
    AddImage(front.Root(), Tag(2));
    engine::RectTransform& panel = MakeElement("Panel", front, {540.f, 960.f}, {600.f, 400.f});
    AddImage(panel, Tag(3));
    engine::TextLabel& label = Stretch("Label", panel).GetGameObject().AddComponent<engine::TextLabel>();
    label.SetText("KILLED 3");
    label.SetColor(Tag(4));
    label.SetAlignment(engine::TextAlignment::Left);
    AddImage(MakeElement("After", front, {100.f, 100.f}, {50.f, 50.f}), Tag(5));
    // Switched off, or invisible: nothing to draw.
    AddImage(MakeElement("Hidden", panel, {0.f, 0.f}, {50.f, 50.f}), Tag(7)).GetGameObject().SetActive(false);
    // Alpha 0 keeps an image out of the list, though EventSystemTest shows that such an image
    // still takes taps.
    AddImage(MakeElement("Clear", panel, {0.f, 0.f}, {50.f, 50.f}), Tag(8, 0.f));
    engine::RectTransform& off = MakeElement("Off", panel, {0.f, 0.f}, {50.f, 50.f});
    AddImage(off, Tag(9)).SetEnabled(false);
    // Made last but sorted lowest, so tag 1 comes first only if sort order outranks order of
    // creation.
    engine::Canvas& back = MakeCanvas(0, "Back");
    AddImage(Stretch("Backdrop", back), Tag(1));

    const engine::UiDrawList& list = Draw();
    EXPECT_EQ(Tags(list), (std::vector<int>{1, 2, 3, 4, 5}));

    const UiDrawCommand& text = list.Commands()[3];
    EXPECT_EQ(text.kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "KILLED 3");
    EXPECT_EQ(text.alignment, engine::TextAlignment::Left);
    EXPECT_FLOAT_EQ(text.fontSize, 20.f);  // 40 reference pixels on a half-size screen
    // The label fills the panel, whose left edge is 540 - 300 = 240 canvas units, or 120 pixels,
    // and whose top is 960 + 200 = 1160, or 580 pixels.
    EXPECT_NEAR(text.corners[0].x, 120.f, 1e-3f);
    EXPECT_NEAR(text.corners[2].y, 580.f, 1e-3f);

    // Drawing again gives the same list, not a longer one.
    EXPECT_EQ(Tags(Draw()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DrawListTest, GroupAlphasMultiplyDownTheTreeIntoEveryGraphic) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& outer = Stretch("Result", canvas);
    outer.GetGameObject().AddComponent<engine::UiGroup>().SetAlpha(0.5f);
    engine::RectTransform& inner = Stretch("Rows", outer);
    engine::UiGroup& innerGroup = inner.GetGameObject().AddComponent<engine::UiGroup>();
    innerGroup.SetAlpha(0.5f);
    AddImage(outer, Tag(1));
    AddImage(inner, Tag(2, 0.8f));
    engine::TextLabel& label = Stretch("Name", inner).GetGameObject().AddComponent<engine::TextLabel>();
    label.SetText("Bot");
    label.SetColor(Tag(3));

    const auto& commands = Draw().Commands();
    ASSERT_EQ(commands.size(), 3u);
    // The outer image gets 0.5 from one group, the inner one 0.5 * 0.5 * 0.8 = 0.2, and the label
    // 0.5 * 0.5 * 1 = 0.25.
    EXPECT_FLOAT_EQ(commands[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(commands[1].color.a, 0.2f);
    EXPECT_FLOAT_EQ(commands[2].color.a, 0.25f);

    // A switched-off group no longer fades anything.
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(Draw().Commands()[2].color.a, 0.5f);
}

TEST_F(DrawListTest, AQuadCarriesItsTurnedCornersAndItsSizeInCanvasUnits) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& spinner = MakeElement("Halo", canvas, {540.f, 960.f}, {200.f, 100.f});
    AddImage(spinner);
    spinner.GetTransform().SetLocalRotation(engine::Rotation::Euler(0.f, 0.f, 90.f));
    const UiDrawCommand& quad = Draw().Commands().front();
    EXPECT_EQ(quad.sprite, nullptr);
    // The size ignores both the turn and the screen scale; the corners carry those.
    EXPECT_EQ(quad.size, engine::Vector2(200.f, 100.f));
    // Bottom-left of the turned rect: right of the centre and below it.
    EXPECT_NEAR(quad.corners[0].x, 270.f + 25.f, 1e-3f);
    // The unturned corner offset (-100, -50) becomes (50, -100) after the quarter turn, then (25,
    // -50) in pixels.
    EXPECT_NEAR(quad.corners[0].y, 480.f - 50.f, 1e-3f);
}

}  // namespace
