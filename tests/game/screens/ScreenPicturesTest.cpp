/*
 * Draws the lobby and the reward screen with a real GL backend, saves each frame as a picture and
 * checks it by counting pixels of known colours. Every test lays its view over a flat coloured
 * floor, runs the pop-ins, then calls Capture(), which also fills the pixel buffer that At() and
 * Count() read. So Capture() has to come before either of them. Machines without video skip the
 * tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/core/Engine.h"
#include "engine/platform/GlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/UserDataMaanger.h"
#include "game/screens/LobbyView.h"
#include "game/screens/ResultRewardView.h"

namespace {

using Korvo_Project::LobbyView;
using Korvo_Project::ObjectUtility;
using Korvo_Project::ResultRewardView;

// Must match the screen size set by the base fixture; At() also uses the width as its row length.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// As bytes this is about 79, 163, 107, the values IsArena() looks for. Change both together.
const engine::Color kArena{0.31f, 0.64f, 0.42f, 1.f};

struct Pixel {
    int r, g, b;
};

// The two screens that lie over the arena, drawn for real through GL ES over
// a flat stand-in for the arena, and kept as pictures.
class ScreenPicturesTest : public screens_test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Without a display SDL is asked for its offscreen driver; the final 0 keeps a driver
        // already chosen in the environment.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A skip leaves SetUp() early, but TearDown() still runs, so it has to cope with a window
        // and backend that were never made.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        std::string error;
        _window = engine::GlWindow::Open({kWidth, kHeight, false, "ScreenPicturesTest"}, error);
        if (!_window) GTEST_SKIP() << error;
        _backend = engine::GlBackend::Create(_window->ProcLookup(), error);
        // Once a window exists, a missing backend is a failure and not a reason to skip.
        ASSERT_NE(_backend, nullptr) << error;
        engine::RenderSystem::Get().SetBackend(_backend.get());
        engine::Engine::Get().SetStage(engine::StageSlot::Render, &engine::RenderSystem::Get());
        owner = engine::GameObject::Create("GameFlowManager");
        MakeArena();
    }
    void TearDown() override {
        // Unhooks drawing first, so no later frame can reach the backend that is about to go.
        engine::Engine::Get().SetStage(engine::StageSlot::Render, nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
        // The score outlives the scene, so it is put back for the tests that follow.
        Korvo_Project::UserDataMaanger::SetBestScore(0);
        ScreenFixture::TearDown();  // the scene goes before the context does
        // The backend is released while the window and its context still exist, and SDL is shut
        // down last.
        _backend.reset();
        _window.reset();
        SDL_Quit();
    }

    static void MakeArena() {
        engine::GameObject* canvas = engine::GameObject::Create("Arena Stand-in");
        // Far below the other canvases, so the floor stays behind every screen.
        canvas->AddComponent<engine::Canvas>().SetSortOrder(-100);
        engine::GameObject* floor = engine::GameObject::Create("Floor", &canvas->GetTransform());
        engine::RectTransform& rect = floor->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the floor over the whole canvas.
        rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect.SetSizeDelta({0.f, 0.f});
        engine::Image& image = floor->AddComponent<engine::Image>();
        image.SetColor(kArena);
        // The floor is only a backdrop and must not catch taps.
        image.SetRaycastTarget(false);
    }

    // The last frame drawn, kept as a picture and read back.
    void Capture(const char* name) {
        const std::filesystem::path folder = KORVO_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        std::string error;
        ASSERT_TRUE(engine::Screenshot::Capture(*_backend, folder / name, error)) << error;
        int width = 0, height = 0;
        ASSERT_TRUE(_backend->ReadPixels(_pixels, width, height));
    }
    // x from the left, y from the bottom, in pixels.
    Pixel At(int x, int y) const {
        // Four bytes per pixel, rows from the bottom: At(4, 4) starts at byte (4 * 540 + 4) * 4 =
        // 8656.
        const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of a box centred on a canvas point (reference units) pass `test`.
    int Count(engine::Vector2 centre, engine::Vector2 size, const std::function<bool(Pixel)>& test) const {
        // Two reference units make one pixel. A box of 1000 by 500 around (540, 900) covers x 20
        // to 519 and y 325 to 574, which is 125000 pixels. Nothing is clipped, so the box must lie
        // on the screen.
        const engine::Vector2 low = (centre - size * 0.5f) * 0.5f;
        const engine::Vector2 high = (centre + size * 0.5f) * 0.5f;
        int count = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) count += test(At(x, y));
        }
        return count;
    }
    // The colour bands do not overlap: yellow needs green above 170, pink below 130, and white
    // needs blue above 230.
    static bool Yellow(Pixel p) { return p.r > 220 && p.g > 170 && p.b < 120; }
    static bool Pink(Pixel p) { return p.r > 220 && p.g < 130 && p.b > 90 && p.b < 160; }
    static bool White(Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; }
    static bool IsArena(Pixel p) {
        // A tolerance of 3 per channel allows for rounding in the drawing.
        return std::abs(p.r - 79) <= 3 && std::abs(p.g - 163) <= 3 && std::abs(p.b - 107) <= 3;
    }

    engine::GameObject* owner = nullptr;

private:
    std::unique_ptr<engine::GlWindow> _window;
    std::unique_ptr<engine::GlBackend> _backend;
    std::vector<std::uint8_t> _pixels;
};

TEST_F(ScreenPicturesTest, TheLobbyLeavesTheArenaInSightBetweenItsTitleAndItsButton) {
    Korvo_Project::UserDataMaanger::SetBestScore(7);
    LobbyView& view = *ObjectUtility::LoadAndInstantiate<LobbyView>("UI/LobbyView", &owner->GetTransform());
    view.Init(nullptr);
    RunFor(0.5f);
    Capture("lobby_view.png");

    // The middle of the screen, where the fighters idle, is the arena's own colour.
    EXPECT_GT(Count({540.f, 900.f}, {1000.f, 500.f}, IsArena), 225000 * 95 / 100 / 4);
    EXPECT_GT(Count({540.f, 1594.f}, {1000.f, 300.f}, White), 2000);           // the title
    EXPECT_GT(Count({540.f, 1373.f}, {600.f, 110.f}, Yellow), 500);            // the best score
    // The box is 320 by 95 pixels, 30400 in all, so the limit of 15200 asks for half of it to be
    // yellow. The divisor is 4 for units to pixels, times 2 for the half.
    EXPECT_GT(Count({540.f, 307.f}, {640.f, 190.f}, Yellow), 640 * 190 / 8);  // the button
}

TEST_F(ScreenPicturesTest, TheRewardScreenLetsTheArenaShowBetweenItsTitleAndButton) {
    ResultRewardView& view =
        *ObjectUtility::LoadAndInstantiate<ResultRewardView>("UI/ResultRewardView", &owner->GetTransform());
    view.Show(nullptr);
    // Both pops run one after the other; the extra tenth of a second makes sure that the button
    // has settled.
    RunFor(2 * ResultRewardView::POP_IN_DURATION + 0.1f);
    Capture("reward_view.png");

    const Pixel corner = At(4, 4);
    // The bare floor has a green of about 163, so a black veil could take up to roughly a third of
    // it and still pass.
    EXPECT_GT(corner.g, 110) << "the arena reads through a light backdrop";
    EXPECT_GT(corner.g, corner.r);
    // The middle of the screen, where the player fell, is left to the arena.
    EXPECT_EQ(Count({540.f, 900.f}, {900.f, 200.f}, Pink), 0);
    // Half the box again: 22500 of its 45000 pixels.
    EXPECT_GT(Count({540.f, 1357.f}, {900.f, 200.f}, Pink), 900 * 200 / 8);  // the title's ribbon
    EXPECT_GT(Count({540.f, 1357.f}, {900.f, 200.f}, White), 1000);          // its words
    EXPECT_GT(Count({540.f, 288.f}, {740.f, 190.f}, Yellow), 740 * 190 / 8);  // the button
}

}  // namespace
