// The loading screen's whole frame once it has faded in: the spinning rays,
// the pulsing start button, the fade overlay on top, layout and the UI draw,
// through the null backend (CPU only) and through GL ES on an offscreen
// context (Mesa's software renderer here), at the phone-shaped 540x960.
// An offscreen swap does not wait for the picture, so the GL frame ends with
// a read-back of the frame buffer, which does; the read-back alone is
// measured beside it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/time/Time.h"
#include "game/Game.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSettleFrames = 90;  // past the 0.9 s fade from black

// Scene 0 as the app opens it, drawn by `backend`.
class LoadingScreen {
public:
    explicit LoadingScreen(engine::RenderBackend& backend) {
        engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
        engine::Engine::Get().Reset();
        engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
        engine::AssetStore::Clear();
        engine::EngineSetup::LoadProjectSettings();
        engine::Screen::Set(kWidth, kHeight);
        engine::RenderSystem::Get().SetBackend(&backend);
        engine::Engine::Get().SetStage(engine::StageSlot::Render, &engine::RenderSystem::Get());
        Korvo_Project::Game::Register();
        engine::SceneManager::LoadScene(0);
        for (int i = 0; i < kSettleFrames; ++i) Frame();
    }
    ~LoadingScreen() {
        engine::Engine::Get().Reset();
        engine::Engine::Get().SetStage(engine::StageSlot::Render, nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
    }
    static void Frame() { engine::Engine::Get().Frame(engine::Time::kHeadlessDeltaTime); }
};

void Report(benchmark::State& state, bench::FrameTimes& times, std::uint64_t allocations) {
    state.counters["medianMs"] = times.MedianMilliseconds();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) /
                                       static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_LoadingScreenFrameNullBackend(benchmark::State& state) {
    engine::NullBackend backend;
    LoadingScreen screen(backend);
    bench::FrameTimes times(1u << 20);
    bench::AllocationScope allocations;
    for (auto _ : state) times.Time(LoadingScreen::Frame);
    Report(state, times, allocations.Count());
    state.counters["uiQuads"] = backend.Frame().uiQuads;
}

void BM_LoadingScreenFrameGl(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::string error;
    std::unique_ptr<engine::GlWindow> window = engine::GlWindow::Open({kWidth, kHeight, false, "bench"}, error);
    std::unique_ptr<engine::GlBackend> backend = window ? engine::GlBackend::Create(window->ProcLookup(), error) : nullptr;
    if (!backend) {
        state.SkipWithError(error.c_str());
        window.reset();
        SDL_Quit();
        return;
    }
    const bool draws = state.range(0) != 0;
    {
        LoadingScreen screen(*backend);
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        backend->ReadPixels(pixels, width, height);
        bench::FrameTimes times(1u << 20);
        for (auto _ : state) {
            times.Time([&] {
                if (draws) LoadingScreen::Frame();
                backend->ReadPixels(pixels, width, height);
            });
        }
        Report(state, times, 0);
    }
    backend.reset();
    window.reset();
    SDL_Quit();
}

BENCHMARK(BM_LoadingScreenFrameNullBackend)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Arg 1: frame and read-back; arg 0: the read-back alone.
BENCHMARK(BM_LoadingScreenFrameGl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
