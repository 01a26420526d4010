/*
 * Drives a life-bar slider whose fill is stretched over a 400 by 40 element, checking both the
 * number it keeps and the width its fill takes on screen. Widths are measured from the fill's
 * corners after a new layout pass, so a value has to reach the layout and not just the slider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Slider.h"

namespace {

class SliderTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Canvas& canvas = MakeCanvas();
        engine::RectTransform& bar = MakeElement("LifeBar", canvas, {540.f, 960.f}, {400.f, 40.f});
        fill = &Stretch("Fill", bar);
        slider = &bar.GetGameObject().AddComponent<engine::Slider>();
        slider->SetFillRect(fill);
    }

    float FillWidthInPixels() {
        // The corners are a result of layout, so it has to run after the value changes and before
        // they are read.
        Layout();
        engine::Vector2 corners[4];
        fill->GetScreenCorners(corners);
        return corners[1].x - corners[0].x;
    }

    engine::RectTransform* fill = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(SliderTest, TheValueStaysWithinItsBoundsAndTheFillIsAsWideAsIt) {
    slider->SetMaxValue(4.f);
    struct Case {
        float set;
        float kept;
    };
    // One slider runs through all the cases, so the NaN arrives while it holds 4: it has to fall
    // to the minimum, not keep the old value.
    const Case cases[] = {{3.f, 3.f}, {0.f, 0.f}, {-2.f, 0.f}, {9.f, 4.f}, {std::nanf(""), 0.f}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.kept) << c.set;
        // The bar is 400 canvas units, 200 pixels on this screen.
        EXPECT_NEAR(FillWidthInPixels(), 200.f * c.kept / 4.f, 1e-3f) << c.set;
    }
}

TEST_F(SliderTest, LoweringTheMaximumPullsTheValueDown) {
    slider->SetMaxValue(5.f);
    slider->SetValue(5.f);
    // A fighter's life bar when it levels down from five lives to three.
    slider->SetMaxValue(3.f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.f);
    EXPECT_NEAR(FillWidthInPixels(), 200.f, 1e-3f);
    slider->SetValue(1.5f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    EXPECT_NEAR(FillWidthInPixels(), 100.f, 1e-3f);
}

TEST_F(SliderTest, EqualBoundsGiveAnEmptyBar) {
    slider->SetMinValue(2.f);
    slider->SetMaxValue(2.f);
    EXPECT_FLOAT_EQ(slider->Value(), 2.f);
    // The plain formula would be (2 - 2) / (2 - 2); zero is expected here, not NaN.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.f);
    EXPECT_NEAR(FillWidthInPixels(), 0.f, 1e-3f);
}

}  // namespace
