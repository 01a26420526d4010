/*
 * Sets up the real arena, camera and content with an OpenGL backend and saves pictures of it for
 * people to look at. The fixture opens the window, creates the backend and only then loads the
 * scene; teardown goes the opposite way. Tests spawn what they want to show, let time run, aim
 * with LookAt and save with Shoot. No pixels are compared: a test fails when content can't be
 * loaded, an expected object is absent or a picture can't be saved.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "game/arena/BellanceData.h"
#include "game/arena/EffectController.h"
#include "game/arena/Field.h"
#include "game/arena/ItemController.h"
#include "game/arena/MainCamera.h"
#include "game/arena/MeatController.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;
using Korvo_Project::EEffectType;
using Korvo_Project::ObjectUtility;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Carries no behaviour: the controllers need some component to work under, and this one stands in
// the scene for that.
struct Owner : engine::Component {};

// Pictures of the arena's content as the game's camera sees it, written to
// KORVO_SCREENSHOT_DIR (the windowed test sets it); skipped without it.
class ArenaLookTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        const char* dir = std::getenv("KORVO_SCREENSHOT_DIR");
        if (!dir) GTEST_SKIP() << "pictures are taken by the windowed test";
        // Set before SDL is started, because teardown takes a non-empty path as the sign that SDL
        // has to be shut down.
        _shots = dir;
        // SDL reads this variable when it starts, so it must be set before SDL_Init. The final 0
        // keeps a driver that the environment has already chosen.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        std::string error;
        _window = engine::GlWindow::Open({kWidth, kHeight, false, "ArenaLook"}, error);
        if (!_window) GTEST_SKIP() << error;
        _backend = engine::GlBackend::Create(_window->ProcLookup(), error);
        ASSERT_NE(_backend, nullptr) << error;
        engine::Screen::Set(kWidth, kHeight);
        // The render system gets a plain pointer; the fixture keeps ownership and has to take it
        // back before the backend is destroyed.
        engine::RenderSystem::Get().SetBackend(_backend.get());

        owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
        rig = ObjectUtility::LoadAndInstantiate<Korvo_Project::MainCamera>("InGame/MainCamera",
                                                                           &owner->GetTransform());
        field =
            ObjectUtility::LoadAndInstantiate<Korvo_Project::Field>("InGame/Field", &owner->GetTransform());
        data = ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
        ASSERT_NE(data, nullptr);
        rig->Init(*data);
        field->Init();
        focus = engine::GameObject::Create("focus");
    }
    // GoogleTest calls this even when SetUp skipped or failed, so each part is undone only if it
    // was reached.
    void TearDown() override {
        if (_backend) {
            engine::RenderSystem::Get().SetBackend(nullptr);
            engine::Screen::Set(540, 960);
        }
        GameFixture::TearDown();  // the scene goes before the context does
        // The backend needs the window's GL context to free its objects, so it goes first and SDL
        // comes last.
        _backend.reset();
        _window.reset();
        if (!_shots.empty()) SDL_Quit();
    }

    // Puts the camera over `point` at `size`, the way the match's follow settles.
    void LookAt(Vector3 point, float size) {
        focus->GetTransform().SetPosition(point);
        rig->GetCamera()->SetOrthographicSize(size);
        // The new size and focus are set before this step, and the rig's follow is then called by
        // hand, as no match is running to do it. The step also moves the scene on by 1/15 s, which
        // adds to the age of whatever is being photographed.
        Step(1.f / 15.f);
        rig->OnUpdate(focus->GetTransform());
    }
    void Shoot(const char* name) {
        engine::RenderSystem::Get().Render();
        std::string error;
        // A failed capture ends this function but not the calling test, which goes on to its next
        // picture.
        ASSERT_TRUE(engine::Screenshot::Capture(*_backend, _shots / name, error)) << error;
    }

    Owner* owner = nullptr;
    Korvo_Project::MainCamera* rig = nullptr;
    Korvo_Project::Field* field = nullptr;
    const Korvo_Project::BellanceData* data = nullptr;
    engine::GameObject* focus = nullptr;

private:
    std::filesystem::path _shots;
    // Declared before the backend because members are destroyed in reverse order, so the backend
    // would go first here too.
    std::unique_ptr<engine::GlWindow> _window;
    std::unique_ptr<engine::GlBackend> _backend;
};

TEST_F(ArenaLookTest, TheWholeArena) {
    // The size is half the visible height: 24 shows 48 units over 960 pixels, or 20 pixels per
    // unit, and 40 shows 80 units at 12 pixels each.
    LookAt({0, 0, 0}, 24.f);
    Shoot("arena_overview.png");
    LookAt({-14, 0, 14}, 10.f);
    Shoot("arena_corner.png");
    LookAt({0, 0, 0}, 40.f);  // the lobby's wide opening, part way in
    Shoot("arena_lobby.png");
}

TEST_F(ArenaLookTest, EffectsHalfWayThrough) {
    Korvo_Project::EffectController effects;
    effects.Init(*owner);
    effects.SpawnEffect(EEffectType::CamSizeUp, {0, 0, 0}, 1.5f);
    effects.SpawnEffect(EEffectType::Death, {-2.5f, 0, 3}, 2.f);
    effects.SpawnEffect(EEffectType::Hit, {2.5f, 0, 3}, 2.f);
    // With the step inside LookAt the effects are about 0.12 + 0.07 = 0.19 s old in the picture.
    RunFor(0.12f);
    LookAt({0, 0, 1.5f}, 7.f);
    Shoot("arena_effects.png");
    effects.Release();
}

TEST_F(ArenaLookTest, MeatBoxesAndWeaponsAroundAFighter) {
    // Works on a copy because the loaded data is shared; the short intervals fill the scene
    // without a long run.
    Korvo_Project::BellanceData tuning = *data;
    tuning.MeatSpawnInterval = 0.05f;
    tuning.RandomBoxSpawnInterval = 0.05f;
    tuning.MeatSpawnSize = 6;
    const std::vector<Vector3> points = {{-3, 0, 4},  {2.5f, 0, 5}, {-1, 0, 7}, {3.5f, 0, 1},
                                         {-4, 0, -1}, {1, 0, -3},   {4, 0, 8},  {-2.5f, 0, 10}};
    std::size_t next = 0;
    // Hands out the eight points in turn and starts again after the last. Both controllers advance
    // the same counter, so boxes carry on where the meat stopped. It holds references, so the
    // points and the counter must outlive the controllers' use of them.
    auto provider = [&points, &next] { return points[next++ % points.size()]; };
    Korvo_Project::MeatController meat;
    meat.Init(tuning, *owner, provider);
    // 0.3 s spans six spawn intervals of 0.05 s, and the 0.12 s given to the boxes below spans
    // two.
    RunFor(0.3f);
    meat.StopSpawnMeat(*owner);
    Korvo_Project::ItemController items;
    items.Init(tuning, *owner, provider);
    RunFor(0.12f);
    items.StopSpawnItem(*owner);

    // A fighter for scale, holding the player's start weapon.
    engine::GameObject* fighterOwner = engine::GameObject::Create("fighter");
    fighterOwner->GetTransform().SetPosition({0, 0, 2});
    auto* fighter = engine::AssetStore::Instantiate(
        engine::AssetStore::Load<Korvo_Project::StickMan>("Character/StickMan"),
        &fighterOwner->GetTransform());
    fighter->Init(fighterOwner->GetTransform(), tuning, nullptr, nullptr, nullptr, nullptr, false);
    fighter->EquipWeapon(*tuning.GetPlayerDefaultWeaponObject());
    fighter->SetRotation({0.4f, -1.f});

    // One box struck open a moment ago, its weapons in the air; a burst of meat mid-flight.
    std::vector<Korvo_Project::RandomBox*> boxes;
    owner->GetGameObject().GetComponentsInChildren(boxes);
    // The box at the front is used next, so an empty list has to end the test here.
    ASSERT_FALSE(boxes.empty());
    Korvo_Project::Weapon* swing = tuning.GetPlayerDefaultWeaponObject();
    swing->EnableCollider(true);
    swing->GetTransform().SetPosition(boxes.front()->GetTransform().Position());
    // The weapon is laid over the box with its collider on; a fixed step gives the physics a
    // chance to notice the overlap and open the box.
    Step(engine::Time::kFixedDeltaTime);
    engine::GameObject* dead = engine::GameObject::Create("dead");
    dead->GetTransform().SetPosition({-3.5f, 0, 6.5f});
    meat.OnDeadSpawnMeat(*owner, dead->GetTransform());
    // Removed before the picture is taken, so the striking weapon isn't seen hanging over the box.
    engine::Destroy(&swing->GetGameObject());
    RunFor(0.15f);
    LookAt({0, 0, 3}, 8.f);
    Shoot("arena_pickups.png");

    // A tank as the T key lays one: tipped nose-down, turned at random.
    auto* tank = ObjectUtility::LoadAndInstantiate<Korvo_Project::Weapon>("Weapon/Tank01", items.DropWeaponParent()
                                                                                              ? &items.DropWeaponParent()->GetTransform()
                                                                                              : nullptr);
    tank->Init();
    tank->GetTransform().SetPosition({2.5f, 0, 0.5f});
    tank->GetTransform().SetRotation(engine::Rotation::Euler(95.f, 30.f, 0.f));
    // Long enough for the tank and the loose pickups to come to rest before the second pair of
    // pictures.
    RunFor(1.2f);
    LookAt({0, 0, 3}, 8.f);
    Shoot("arena_landed.png");
    LookAt({0, 0, 3}, 10.f);  // the match's own zoom
    Shoot("arena_landed_match_zoom.png");
    // Both controllers are released while the owner, the points and the counter still exist.
    items.Release(*owner);
    meat.Release(*owner);
}

}  // namespace
