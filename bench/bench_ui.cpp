// Building the frame's UI draw list for the match: the HUD plus an overhead
// panel (life bar and two labels) above each of 1000 fighters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The benchmark's name and the 40 by 25 grid in BuildFighters both rest on this number, so change
// them together.
constexpr int kFighters = 1000;

// Makes a child of the parent and lays it out against the parent's rectangle. With equal anchors
// the size is the element's own; with anchors apart it is added to the span between them, so a
// size of zero fills that span exactly. The rectangle is returned so that the caller can put an
// image, label or slider on the same object.
engine::RectTransform& Element(const char* name, engine::Transform& parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 position, Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    engine::RectTransform& rect = object->AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

// Puts the image on the rectangle's own object, so one object carries one picture. It is no
// raycast target, which leaves pointer input to the other elements.
engine::Image& Picture(engine::RectTransform& rect, const engine::Sprite* sprite, engine::Color color) {
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

void Label(engine::RectTransform& rect, std::string text, float size) {
    engine::TextLabel& label = rect.GetGameObject().AddComponent<engine::TextLabel>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
}

void BuildHud(const engine::Sprite* panel, const engine::Sprite* circle) {
    engine::GameObject* root = engine::GameObject::Create("Hud");
    root->AddComponent<engine::Canvas>().SetSortOrder(10);
    engine::Transform& hud = root->GetTransform();
    Label(Element("Time", hud, {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -80.f}, {300.f, 90.f}), "1:42", 72.f);
    Label(Element("Kills", hud, {0.f, 1.f}, {0.f, 1.f}, {160.f, -80.f}, {260.f, 80.f}), "KILLS 3", 48.f);
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform& card =
            Element("Card", hud, {1.f, 1.f}, {1.f, 1.f}, {-200.f, -80.f - 110.f * i}, {360.f, 96.f});
        Picture(card, panel, {0.f, 0.f, 0.f, 0.5f});
        card.GetGameObject().AddComponent<engine::UiGroup>();
        Picture(Element("Medal", card.GetTransform(), {0.f, 0.5f}, {0.f, 0.5f}, {48.f, 0.f}, {64.f, 64.f}),
                circle, {1.f, 0.8f, 0.2f, 1.f});
        // Anchored to the card's corners, so the size is the card's plus the delta: 360 - 120 =
        // 240 wide and the full 96 high.
        Label(Element("Name", card.GetTransform(), {0.f, 0.f}, {1.f, 1.f}, {40.f, 0.f}, {-120.f, 0.f}), "Bot",
              40.f);
        Label(Element("Score", card.GetTransform(), {1.f, 0.f}, {1.f, 1.f}, {-40.f, 0.f}, {80.f, 0.f}), "12",
              40.f);
    }
    // Stretched over the whole HUD with nothing added, so the joystick's area is the full canvas.
    engine::RectTransform& area = Element("Joystick", hud, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    engine::Image& ring =
        Picture(Element("Ring", area.GetTransform(), {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {300.f, 300.f}),
                circle, {1.f, 1.f, 1.f, 0.3f});
    engine::Image& knob =
        Picture(Element("Knob", area.GetTransform(), {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {120.f, 120.f}),
                circle, engine::Color::White());
    // The joystick gets pointers to the ring and knob, which are children of its own area.
    area.GetGameObject().AddComponent<engine::FloatingJoystick>().SetStick(&ring, &knob);
}

// Builds each fighter as Fighter, Overhead, LifeBar, with the slider on the LifeBar. The measured
// loop climbs from the slider to the fighter, so this nesting must not change alone. The returned
// pointers do not own the sliders and hold only until the engine is reset.
std::vector<engine::Slider*> BuildFighters(const engine::Sprite* panel) {
    std::vector<engine::Slider*> bars;
    // Columns come from i % 40 and rows from i / 40, so x runs from -10 to 9.5 and z from -20 to
    // 16; i = 999 is the far corner at 9.5, 16.
    for (int i = 0; i < kFighters; ++i) {
        engine::GameObject* fighter = engine::GameObject::Create("Fighter");
        // A 40 by 25 crowd that fills the screen, so that every panel is drawn.
        fighter->GetTransform().SetPosition(
            {static_cast<float>(i % 40) * 0.5f - 10.f, 0.f, static_cast<float>(i / 40) * 1.5f - 20.f});
        engine::GameObject* overhead = engine::GameObject::Create("Overhead", &fighter->GetTransform());
        overhead->GetTransform().SetLocalPosition({0.f, 2.5f, 0.f});
        // Shrinks canvas units to world units: the 200 by 80 canvas below becomes a panel 2 wide
        // and 0.8 high.
        overhead->GetTransform().SetLocalScale(Vector3(0.01f));
        engine::Canvas& canvas = overhead->AddComponent<engine::Canvas>();
        canvas.SetRenderMode(engine::CanvasRenderMode::World);
        canvas.Root().SetSizeDelta({200.f, 80.f});
        engine::Transform& root = overhead->GetTransform();
        // Spans the canvas's bottom edge, so the bar is 200 wide and 24 high.
        engine::RectTransform& bar =
            Element("LifeBar", root, {0.f, 0.f}, {1.f, 0.f}, {0.f, 12.f}, {0.f, 24.f});
        Picture(bar, panel, {0.f, 0.f, 0.f, 0.6f});
        engine::RectTransform& fill =
            Element("Fill", bar.GetTransform(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
        Picture(fill, panel, {0.9f, 0.2f, 0.2f, 1.f});
        engine::Slider& slider = bar.GetGameObject().AddComponent<engine::Slider>();
        slider.SetMaxValue(3.f);
        // The slider shows its value through this rectangle, a child of the bar.
        slider.SetFillRect(&fill);
        Label(Element("Name", root, {0.f, 1.f}, {1.f, 1.f}, {0.f, -16.f}, {0.f, 32.f}),
              "Fighter " + std::to_string(i), 28.f);
        Label(Element("Level", root, {0.f, 0.5f}, {0.f, 0.5f}, {-20.f, 0.f}, {40.f, 40.f}), "7", 28.f);
        bars.push_back(&slider);
    }
    return bars;
}

// With no fixed iteration count the library may call this several times while it looks for one, so
// each call builds its scene from a reset engine.
void BM_UiDrawList_HudAnd1000OverheadPanels(benchmark::State& state) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
    // Cleared once the content root is set, so that both sprites below are loaded from that
    // folder.
    engine::AssetStore::Clear();
    engine::Screen::Set(1080, 1920);
    const engine::Sprite* panel = engine::AssetStore::Load<engine::Sprite>("UI/Sprites/RoundedPanel");
    const engine::Sprite* circle = engine::AssetStore::Load<engine::Sprite>("UI/Sprites/Circle");

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0.f, 30.f, -30.f});
    cameraObject->GetTransform().SetRotation(engine::Rotation::Euler(45.f, 0.f, 0.f));
    // Half the view's height is 20, so at 1080 by 1920 half its width is 20 * 1080 / 1920 = 11.25,
    // and the crowd's columns from -10 to 9.5 fit inside.
    cameraObject->AddComponent<engine::Camera>().SetOrthographicSize(20.f);
    BuildHud(panel, circle);
    const std::vector<engine::Slider*> bars = BuildFighters(panel);

    engine::UiDrawList list;
    engine::UiSystem& ui = engine::UiSystem::Get();
    ui.BuildUiDrawList(list, 1080.f, 1920.f);  // the list grows to its size once

    std::vector<double> frameMs;
    // Room for 1,048,576 frames; later ones are left out of the median but still count towards the
    // allocations.
    frameMs.reserve(1 << 20);
    std::uint64_t allocations = 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        // Fighters move and take hits between frames, as in a match.
        engine::Slider& hit = *bars[frame % bars.size()];
        // Each visit takes one life and an empty bar refills, so the values go 3, 2, 1, 0 and then
        // 3 again.
        hit.SetValue(hit.Value() > 0.f ? hit.Value() - 1.f : 3.f);
        // Climbs from the LifeBar past the Overhead canvas to the fighter, so that the whole panel
        // moves with it.
        engine::Transform& mover = hit.GetTransform().Parent()->Parent()->GetGameObject().GetTransform();
        mover.SetPosition(mover.Position() + Vector3(0.01f, 0.f, 0.f));
        ++frame;

        // Opened after the hit and the move, so their own cost stays out of both the count and the
        // time.
        const bench::AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        ui.BuildUiDrawList(list, 1080.f, 1920.f);
        const auto end = std::chrono::steady_clock::now();
        allocations += scope.Count();
        // Keeps the optimiser from dropping a list that nothing else in the loop reads.
        benchmark::DoNotOptimize(list.Commands().data());
        if (frameMs.size() < frameMs.capacity()) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    // Only the middle element has to be in its place, so a full sort is not needed. With an even
    // number of frames this is the upper of the two middle ones: the third smallest of four.
    std::nth_element(frameMs.begin(), frameMs.begin() + frameMs.size() / 2, frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frame);
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    // Goes over all canvases, not just the fighters', so the HUD's is counted too if it is placed.
    state.counters["panels_drawn"] = static_cast<double>(std::count_if(
        ui.Canvases().begin(), ui.Canvases().end(), [](const engine::Canvas* c) { return c->IsPlaced(); }));
    // Comes last, since the counters above still read the scene's canvases.
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_UiDrawList_HudAnd1000OverheadPanels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
