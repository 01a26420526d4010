// The whole game, headless: one frame of a running match (camera, arena,
// meat, boxes, effects, the player, the bots, the HUD and every routine,
// trigger and animator behind them) with the shipped content, and with a
// crowd of 1000 and 10,000 bots in the shipped arena; the same crowds in an
// arena grown with them, so that they stand as dense as the shipped match;
// the shipped match's crowds drawn through the null backend, as a windowed
// frame ends; then a whole two-minute match end to end.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/Game.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/HeadlessMatch.h"

namespace {

using Match = bench::HeadlessMatch;

void ReportFrames(benchmark::State& state, bench::FrameTimes& times, const bench::AllocationScope& allocations) {
    // Read before the counters are written: each new counter allocates too.
    const double allocationsPerFrame =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["p99_ms"] = times.PercentileMilliseconds(99);
    state.counters["tweens"] = static_cast<double>(engine::TweenSystem::Get().ActiveCount());
    state.counters["allocs_per_frame"] = allocationsPerFrame;
}

// Ten seconds into a match (past the first spawns and the fade), then as
// many frames as the benchmark is given.
void BM_MatchFrame(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    Match match(static_cast<int>(state.range(0)), 1e6f);
    for (int i = 0; i < 600; ++i) match.Frame();
    bench::FrameTimes times(1 << 16);
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&] { match.Frame(); });
    ReportFrames(state, times, allocations);
}
// -1: the bot count of the shipped tuning data.
BENCHMARK(BM_MatchFrame)->Arg(-1)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrame)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrame)->Arg(10000)->Iterations(60)->Unit(benchmark::kMicrosecond);

// A match frame and then its drawing, up to the null backend (no GPU work),
// as a windowed frame runs them; draw_ms is the drawing alone.
void BM_DrawnMatchFrame(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    Match match(static_cast<int>(state.range(0)), 1e6f);
    engine::NullBackend backend;
    engine::RenderSystem::Get().SetBackend(&backend);
    const auto frame = [&] {
        match.Frame();
        engine::RenderSystem::Get().Render();
    };
    for (int i = 0; i < 600; ++i) frame();
    bench::FrameTimes times(1 << 16);
    bench::FrameTimes draws(1 << 16);
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        times.Time([&] {
            match.Frame();
            draws.Time([] { engine::RenderSystem::Get().Render(); });
        });
    }
    ReportFrames(state, times, allocations);
    state.counters["draw_ms"] = draws.MedianMilliseconds();
    state.counters["renderers"] = engine::RenderSystem::Get().Stats().renderers;
    state.counters["seen"] = engine::RenderSystem::Get().Stats().visibleRenderers;
    engine::RenderSystem::Get().SetBackend(nullptr);
}
BENCHMARK(BM_DrawnMatchFrame)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMatchFrame)->Arg(10000)->Iterations(30)->Unit(benchmark::kMicrosecond);

// A crowd at the shipped density. The first ten seconds are timed too: no
// frame among them may stand far above the settled frame (first_max_ms).
void BM_CrowdFrame(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    Match match(static_cast<int>(state.range(0)), 1e6f, true);
    bench::FrameTimes first(600);
    for (int i = 0; i < 600; ++i) first.Time([&] { match.Frame(); });
    bench::FrameTimes times(1 << 16);
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&] { match.Frame(); });
    ReportFrames(state, times, allocations);
    state.counters["first_max_ms"] = first.PercentileMilliseconds(100);
}
BENCHMARK(BM_CrowdFrame)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdFrame)->Arg(10000)->Iterations(120)->Unit(benchmark::kMicrosecond);

void BM_TwoMinuteMatch(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Match match(-1, 120.f);
        for (int i = 0; i < 120 * 60; ++i) match.Frame();
        state.counters["wall_s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}
BENCHMARK(BM_TwoMinuteMatch)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
