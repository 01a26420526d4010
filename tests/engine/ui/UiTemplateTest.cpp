/*
 * Loads UI templates from a fixture content folder and checks that what a designer wrote in them
 * reaches the widgets. The first test instantiates a whole HUD, reads its widgets back by path and
 * then sends input through it to see how the panel and joystick share the screen. The second loads
 * broken templates and checks the single error that each one must report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"

namespace {

class UiTemplateTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The switch of content comes after the base set-up and before any load, so the templates
        // and the sprites they name come from the fixture folder.
        UseContent(Fixture("ui"));
    }

    template <class T>
    static T& Widget(engine::GameObject& root, const char* path) {
        engine::Transform* found = root.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        T* part = found ? found->GetGameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(part, nullptr) << path;
        return *part;
    }
};

TEST_F(UiTemplateTest, DesignerFieldsReachEveryWidget) {
    engine::GameObject* prototype = engine::AssetStore::Load<engine::GameObject>("UI/Hud");
    ASSERT_NE(prototype, nullptr);
    engine::GameObject& hud = *engine::AssetStore::Instantiate(prototype, nullptr);

    EXPECT_EQ(Widget<engine::Canvas>(hud, "").SortOrder(), 3);
    const auto& joystick = Widget<engine::FloatingJoystick>(hud, "Joystick");
    EXPECT_FLOAT_EQ(joystick.Radius(), 150.f);
    EXPECT_FALSE(hud.GetTransform().Find("Joystick/Ring")->GetGameObject().ActiveSelf());
    const auto& knob = Widget<engine::Image>(hud, "Joystick/Knob");
    // Comparing pointers shows that the template's sprite came from the asset store and is shared,
    // not loaded a second time.
    EXPECT_EQ(knob.GetSprite(), engine::AssetStore::Load<engine::Sprite>("UI/Sprites/Dot"));
    EXPECT_FALSE(knob.RaycastTarget());
    EXPECT_NEAR(knob.Alpha(), 128.f / 255.f, 1e-6f);

    const auto& group = Widget<engine::UiGroup>(hud, "Results");
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_FALSE(group.Interactable());
    const auto& button = Widget<engine::Button>(hud, "Results/Continue");
    // The button's reference has to lead to the Face inside this instance, not to the one in the
    // prototype it was copied from.
    EXPECT_EQ(button.TargetImage(), &Widget<engine::Image>(hud, "Results/Continue/Face"));
    const auto& place = Widget<engine::RectTransform>(hud, "Results/Continue");
    EXPECT_EQ(place.AnchoredPosition(), engine::Vector2(0.f, 120.f));
    EXPECT_EQ(place.Pivot(), engine::Vector2(0.5f, 0.f));
    const auto& caption = Widget<engine::TextLabel>(hud, "Results/Continue/Caption");
    EXPECT_EQ(caption.Text(), "TAP TO CONTINUE");
    EXPECT_FLOAT_EQ(caption.FontSize(), 56.f);
    EXPECT_EQ(caption.Alignment(), engine::TextAlignment::Bottom);
    const auto& slider = Widget<engine::Slider>(hud, "Results/LifeBar");
    EXPECT_FLOAT_EQ(slider.Value(), 4.f);
    // The slider shows its share through the fill's right anchor, so 0.8 means four fifths of the
    // parent's width.
    EXPECT_FLOAT_EQ(slider.FillRect()->AnchorMax().x, 0.8f);

    // The locked results panel swallows a tap on its button; elsewhere the stick starts.
    Tap(Px({540.f, 200.f}));
    EXPECT_FALSE(joystick.IsHeld());
    // Only the press is sent, with no release after it, so the finger is still down when IsHeld is
    // read.
    Pointer(engine::PointerEvent::Phase::Down, Px({540.f, 1200.f}));
    EXPECT_TRUE(joystick.IsHeld());
}

TEST_F(UiTemplateTest, BadWidgetFieldsNameTheTemplateTheFieldAndWhatWasExpected) {
    struct Case {
        const char* path;
        std::vector<std::string> mentions;
    };
    // Most mentions give the template's file, then the object, component and field, then what was
    // expected. The broken sprite has to name two files: the template that asked for it and the
    // sprite description that is at fault.
    const std::vector<Case> cases = {
        {"UI/BadAlignment",
         {"content/UI/BadAlignment.json", "Label/TextLabel.alignment", "center", "\"middle\""}},
        {"UI/BadMode", {"content/UI/BadMode.json", "Canvas/Canvas.renderMode", "\"overlay\" or \"world\""}},
        {"UI/MissingSprite",
         {"content/UI/MissingSprite.json", "Icon/Image.sprite", "UI/Sprites/Nowhere", "no such file"}},
        {"UI/BrokenSprite",
         {"content/UI/BrokenSprite.json", "content/UI/Sprites/Broken.json", "'thickness'"}},
    };
    engine::ErrorReport::SetQuiet(true);
    for (const Case& c : cases) {
        // The count is cleared for each case, so the check for exactly one error isn't upset by
        // the case before. It also catches a nested failure, such as a bad sprite inside a
        // template, being reported twice.
        engine::ErrorReport::ResetCount();
        EXPECT_EQ(engine::AssetStore::Load<engine::GameObject>(c.path), nullptr) << c.path;
        ASSERT_EQ(engine::ErrorReport::ErrorCount(), 1) << c.path;
        const std::string& error = engine::ErrorReport::LastError();
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.path << ": " << error;
        }
    }
}

}  // namespace
