#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using engine::Vector2;

void ExpectScreenRect(const engine::RectTransform& rect, Vector2 low, Vector2 high, const char* what) {
    Vector2 corners[4];
    rect.GetScreenCorners(corners);
    const Vector2 expected[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << what << " corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << what << " corner " << i;
    }
}

class LayoutTest : public ui_test::UiFixture {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceElementsOnTheScaledCanvasOfEveryScreenShape) {
    struct Case {
        int width, height;
        float scale;                 // the reference fits inside the screen
        Vector2 badgeLow, badgeHigh;  // an element hung from the centre by its top-left corner
    };
    const Case cases[] = {
        {540, 960, 0.5f, {320.f, 405.f}, {420.f, 455.f}},                // the reference shape, halved
        {1080, 2400, 1.f, {640.f, 1050.f}, {840.f, 1150.f}},             // a tall phone: width decides
        {1600, 1200, 0.625f, {862.5f, 506.25f}, {987.5f, 568.75f}},     // a tablet: height decides
    };
    for (const Case& c : cases) {
        engine::Screen::Set(c.width, c.height);
        engine::Canvas& canvas = MakeCanvas();
        engine::RectTransform& badge = MakeElement("Badge", canvas, {100.f, -50.f}, {200.f, 100.f});
        badge.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        badge.SetPivot({0.f, 1.f});
        engine::RectTransform& inset = Stretch("Inset", canvas);
        inset.SetSizeDelta({-40.f, -40.f});
        engine::RectTransform& corner = MakeElement("Corner", canvas, {-10.f, -10.f}, {100.f, 50.f});
        corner.SetAnchors({1.f, 1.f}, {1.f, 1.f});
        corner.SetPivot({1.f, 1.f});
        Layout();

        const Vector2 screen(static_cast<float>(c.width), static_cast<float>(c.height));
        EXPECT_FLOAT_EQ(canvas.ScaleFactor().x, c.scale) << c.width << "x" << c.height;
        ExpectScreenRect(badge, c.badgeLow, c.badgeHigh, "badge");
        // Stretched elements reach the real screen edges, not the reference's.
        ExpectScreenRect(inset, Vector2(20.f * c.scale), screen - 20.f * c.scale, "inset");
        ExpectScreenRect(corner, screen - Vector2(110.f, 60.f) * c.scale, screen - 10.f * c.scale, "corner");
        engine::Destroy(&canvas.GetGameObject());
        Step();
    }
}

TEST_F(LayoutTest, AChildStretchesInsideItsParentsRectNotTheCanvas) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& panel = MakeElement("Panel", canvas, {540.f, 960.f}, {400.f, 200.f});
    engine::RectTransform& leftHalf = MakeElement("Left", panel, {10.f, 0.f}, {-20.f, 0.f});
    leftHalf.SetAnchors({0.f, 0.f}, {0.5f, 1.f});
    leftHalf.SetPivot({0.f, 0.5f});
    Layout();
    ExpectScreenRect(leftHalf, Px({350.f, 860.f}), Px({530.f, 1060.f}), "left half");
}

TEST_F(LayoutTest, LocalScaleAndTurnApplyAboutThePivotAndCarryTheChildren) {
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& panel = MakeElement("Panel", canvas, {540.f, 960.f}, {100.f, 100.f});
    engine::RectTransform& pin = MakeElement("Pin", panel, {0.f, 0.f}, {20.f, 20.f});
    pin.SetAnchors({1.f, 1.f}, {1.f, 1.f});
    Vector2 corners[4];

    panel.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
    Layout();
    // The panel grows about its centre; the pin on its top-right corner moves out with it.
    ExpectScreenRect(panel, Px({440.f, 860.f}), Px({640.f, 1060.f}), "scaled panel");
    ExpectScreenRect(pin, Px({620.f, 1040.f}), Px({660.f, 1080.f}), "pin on scaled panel");

    panel.GetTransform().SetLocalRotation(engine::Rotation::Euler(0.f, 0.f, 90.f));
    Layout();
    // A quarter turn counter-clockwise takes the top-right corner to the top-left.
    pin.GetScreenCorners(corners);
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, Px({440.f, 0.f}).x, 1e-3f);
    EXPECT_NEAR(centre.y, Px({0.f, 1060.f}).y, 1e-3f);
    // The pin's own bottom-left corner now points down-right.
    EXPECT_NEAR(corners[0].x - centre.x, Px({20.f, 0.f}).x, 1e-3f);
    EXPECT_NEAR(corners[0].y - centre.y, -Px({0.f, 20.f}).y, 1e-3f);

    panel.GetTransform().SetLocalScale({0.f, 0.f, 1.f});
    Layout();
    // Squashed flat at the start of a pop-in: nothing there to tap.
    EXPECT_FALSE(panel.ContainsScreenPoint(Px({540.f, 960.f})));
}

}  // namespace
