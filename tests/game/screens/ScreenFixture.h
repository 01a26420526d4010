#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/FadeView.h"
#include "support/GameFixture.h"

namespace screens_test {

// Screen tests run on a 540x960 screen, tap through the real event system and
// find the fade overlay where the game leaves it: a root of the scene.
class ScreenFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::Set(540, 960);
    }

    static Korvo_Project::FadeView* FindFadeView() {
        engine::GameObject* root = engine::Scene::Active().Find("FadeView");
        return root ? root->GetComponent<Korvo_Project::FadeView>() : nullptr;
    }
    static float FadeAlpha() { return FindFadeView()->FadeImage().Alpha(); }
    static int CountRoots(const std::string& name) {
        int count = 0;
        for (const engine::GameObject* root : engine::Scene::Active().Roots()) count += root->Name() == name;
        return count;
    }

    // The centre of a UI element on the screen, as laid out now.
    static engine::Vector2 ScreenCentre(const engine::Component& element) {
        engine::UiSystem::Get().UpdateLayout(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
        engine::Vector2 corners[4];
        engine::RectTransform::Of(element.GetTransform())->GetScreenCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    void Tap(const engine::Component& element) {
        engine::Input::QueueTap(ScreenCentre(element));
        Step();
    }

    // A full-screen button under every screen, counting its clicks.
    static engine::Button& MakeBackButton(int& clicks) {
        engine::GameObject* canvas = engine::GameObject::Create("Back Canvas");
        canvas->AddComponent<engine::Canvas>().SetSortOrder(-1);
        engine::GameObject* object = engine::GameObject::Create("Back Button", &canvas->GetTransform());
        engine::RectTransform& rect = object->AddComponent<engine::RectTransform>();
        rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect.SetSizeDelta({0.f, 0.f});
        object->AddComponent<engine::Image>();
        engine::Button& button = object->AddComponent<engine::Button>();
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

}  // namespace screens_test
