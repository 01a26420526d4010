/*
 * Gives UI tests a fixed portrait screen and helpers that build canvases, elements, images and
 * buttons in code. Elements hang under the component passed as parent, and the references returned
 * are to components owned by their game objects. Tap and Pointer queue input and then step the
 * engine, while Layout and Draw run the UI passes directly at the current screen size, so a test
 * can inspect geometry or draw commands without stepping.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

namespace ui_test {

// UI tests build small trees in code on a 540x960 screen (half the
// reference resolution, so one canvas unit is half a pixel).
class UiFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::Set(540, 960);
    }
    void TearDown() override {
        // The screen size is global, so a test that changed it must not pass its own size on to
        // the next.
        engine::Screen::Set(540, 960);
        EngineFixture::TearDown();
    }

    static engine::Canvas& MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
        engine::GameObject* object = engine::GameObject::Create(name);
        engine::Canvas& canvas = object->AddComponent<engine::Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // An element of `size` canvas units centred on `centre`, measured from
    // the parent's bottom-left corner.
    static engine::RectTransform& MakeElement(const std::string& name, engine::Component& parent,
                                              engine::Vector2 centre, engine::Vector2 size) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent.GetTransform());
        engine::RectTransform& rect = object->AddComponent<engine::RectTransform>();
        // With both anchors on one point the size delta is the whole size, and the position counts
        // from the parent's bottom-left corner.
        rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect.SetAnchoredPosition(centre);
        rect.SetSizeDelta(size);
        return rect;
    }

    static engine::RectTransform& Stretch(const std::string& name, engine::Component& parent) {
        engine::RectTransform& rect = MakeElement(name, parent, {0.f, 0.f}, {0.f, 0.f});
        // Once the anchors span the parent, the size delta is added to the parent's size. It stays
        // zero here, so the element matches its parent; any other value would make it larger or
        // smaller.
        rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        return rect;
    }

    static engine::Image& AddImage(engine::Component& element, engine::Color color = engine::Color::White()) {
        engine::Image& image = element.GetGameObject().AddComponent<engine::Image>();
        image.SetColor(color);
        return image;
    }

    // A button with a raycast image; counts its clicks into `clicks`.
    static engine::Button& MakeButton(const std::string& name, engine::Component& parent,
                                      engine::Vector2 centre, engine::Vector2 size, int& clicks) {
        engine::RectTransform& rect = MakeElement(name, parent, centre, size);
        AddImage(rect);
        engine::Button& button = rect.GetGameObject().AddComponent<engine::Button>();
        // The listener keeps a reference to the counter, so the caller's variable must live as
        // long as the button can be clicked.
        button.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Canvas units to screen pixels on the default screen.
    static engine::Vector2 Px(engine::Vector2 canvasPoint) { return canvasPoint * 0.5f; }

    void Tap(engine::Vector2 screen) {
        engine::Input::QueueTap(screen);
        Step();
    }
    // Sends a single phase and steps once, so a press and its release take two calls with the same
    // id.
    void Pointer(engine::PointerEvent::Phase phase, engine::Vector2 screen, int id = 0) {
        engine::Input::QueuePointer({phase, id, screen});
        Step();
    }

    static void Layout() {
        engine::UiSystem::Get().UpdateLayout(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()));
    }
    // The list is a member that is filled again on each call: a reference kept from an earlier
    // call shows the newest commands, not the old ones.
    const engine::UiDrawList& Draw() {
        engine::UiSystem::Get().BuildUiDrawList(_list, static_cast<float>(engine::Screen::Width()),
                                                static_cast<float>(engine::Screen::Height()));
        return _list;
    }

private:
    engine::UiDrawList _list;
};

}  // namespace ui_test
