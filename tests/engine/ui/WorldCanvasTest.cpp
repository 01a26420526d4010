#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class WorldCanvasTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->GetTransform().SetPosition({0.f, 20.f, -12.f});
        cameraObject->GetTransform().SetRotation(engine::Rotation::Euler(50.f, 0.f, 0.f));
        camera = &cameraObject->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8.f);

        fighter = engine::GameObject::Create("Fighter");
        fighter->GetTransform().SetPosition({3.f, 0.f, 2.f});
        engine::GameObject* panelObject =
            engine::GameObject::Create("OverheadPanel", &fighter->GetTransform());
        panelObject->GetTransform().SetLocalPosition({0.f, 2.5f, 0.f});
        panelObject->GetTransform().SetLocalScale(Vector3(0.01f));
        panel = &panelObject->AddComponent<engine::Canvas>();
        panel->SetRenderMode(engine::CanvasRenderMode::World);
        panel->Root().SetSizeDelta({200.f, 60.f});
        AddImage(panel->Root());
    }

    // Centre and size on screen of the panel's first quad.
    void Measure(Vector2& centre, Vector2& size) {
        const auto& commands = Draw().Commands();
        ASSERT_FALSE(commands.empty());
        const engine::UiDrawCommand& quad = commands.front();
        centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
        size = quad.corners[2] - quad.corners[0];
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* fighter = nullptr;
    engine::Canvas* panel = nullptr;
};

TEST_F(WorldCanvasTest, APanelSitsWhereTheCameraSeesItsObjectAndFollowsZoomAndScale) {
    const auto expectedCentre = [this] {
        const Vector3 p = camera->WorldToScreenPoint(panel->GetTransform().Position(), 540.f, 960.f);
        return Vector2(p.x, p.y);
    };
    Vector2 centre, size;
    Measure(centre, size);
    EXPECT_NEAR(centre.x, expectedCentre().x, 1e-2f);
    EXPECT_NEAR(centre.y, expectedCentre().y, 1e-2f);
    // 960 pixels across 16 world units: 60 pixels per unit; the panel is
    // 2 by 0.6 world units and stays upright whatever the camera's tilt.
    EXPECT_NEAR(size.x, 120.f, 1e-2f);
    EXPECT_NEAR(size.y, 36.f, 1e-2f);

    // Zooming in doubles it; a fighter grown to twice its size doubles it again.
    camera->SetOrthographicSize(4.f);
    fighter->GetTransform().SetLocalScale(Vector3(2.f));
    fighter->GetTransform().SetPosition({-1.f, 0.f, 5.f});
    Measure(centre, size);
    EXPECT_NEAR(size.x, 480.f, 1e-2f);
    EXPECT_NEAR(size.y, 144.f, 1e-2f);
    EXPECT_NEAR(centre.x, expectedCentre().x, 1e-2f);
    EXPECT_NEAR(centre.y, expectedCentre().y, 1e-2f);
}

TEST_F(WorldCanvasTest, PanelsDrawUnderEveryOverlayAndOnlyWhereTheCameraCanShowThem) {
    engine::Canvas& hud = MakeCanvas(-50, "Hud");
    AddImage(Stretch("Fade", hud), engine::Color::Black());
    const auto& commands = Draw().Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].color, engine::Color::White());
    EXPECT_EQ(commands[1].color, engine::Color::Black());

    // A panel just off the edge may still spill a label onto the screen.
    fighter->GetTransform().SetPosition({6.f, 0.f, 0.f});
    EXPECT_EQ(Draw().Commands().size(), 2u);
    // Far off the screen, behind the camera, or with no camera at all, a
    // panel is not drawn and takes no taps.
    fighter->GetTransform().SetPosition({12.f, 0.f, 0.f});
    EXPECT_EQ(Draw().Commands().size(), 1u);
    fighter->GetTransform().SetPosition({0.f, 60.f, -60.f});
    EXPECT_EQ(Draw().Commands().size(), 1u);
    fighter->GetTransform().SetPosition({0.f, 0.f, 0.f});
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Draw().Commands().size(), 1u);
    hud.GetGameObject().SetActive(false);
    EXPECT_FALSE(engine::EventSystem::Get().Raycast({270.f, 480.f}));
}

TEST_F(WorldCanvasTest, TheLayoutCountsTheCanvasesItPlaced) {
    engine::Canvas& hud = MakeCanvas(-50, "Hud");
    const auto placed = [] { return engine::UiSystem::Get().PlacedCanvases(); };
    Draw();
    EXPECT_EQ(placed(), 2u);
    fighter->GetTransform().SetPosition({12.f, 0.f, 0.f});
    Draw();
    EXPECT_EQ(placed(), 1u);
    hud.GetGameObject().SetActive(false);
    Draw();
    EXPECT_EQ(placed(), 0u);
    // A panel switched off after a layout is off the screen at once, and
    // the count of that layout still bounds what is placed.
    fighter->GetTransform().SetPosition({0.f, 0.f, 0.f});
    Draw();
    fighter->SetActive(false);
    EXPECT_FALSE(panel->IsPlaced());
    EXPECT_EQ(placed(), 1u);
}

}  // namespace
