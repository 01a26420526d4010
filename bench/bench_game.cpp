// The whole game, headless: one frame of a running match (camera, arena,
// meat, boxes, effects, the player, the bots, the HUD and every routine,
// trigger and animator behind them) with the shipped content, and with a
// crowd of 1000 and 10,000 bots; then a whole two-minute match end to end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/InGame.h"
#include "game/foundation/ObjectUtility.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Runs the match state on a scene object of its own, as the game scene does.
class MatchOwner : public engine::Component {};

struct Match {
    // bots < 0 keeps the shipped bot count; crowds get lives to spare, so that
    // the frame measured is one of a full arena rather than of a dying one.
    Match(int bots, float playTime) {
        engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
        engine::Engine::Get().Reset();
        engine::AssetStore::Clear();
        engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
        engine::EngineSetup::LoadProjectSettings();
        auto* data = Korvo_Project::ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
        if (bots >= 0) {
            data->AISpawnSize = bots;
            data->DefaultLifeCount = 1 << 30;
        }
        data->PlayTimeSec = playTime;
        owner = &engine::GameObject::Create("GameFlowManager")->AddComponent<MatchOwner>();
        std::map<Korvo_Project::EGameState, std::unique_ptr<Korvo_Project::GameState>> states;
        states.emplace(Korvo_Project::EGameState::InGame, std::make_unique<Korvo_Project::InGame>(*owner));
        machine.InitWith(std::move(states), Korvo_Project::EGameState::InGame);
    }
    ~Match() { engine::Engine::Get().Reset(); }

    void Frame() {
        machine.Update();
        engine::Engine::Get().Frame(kFrame);
    }

    MatchOwner* owner = nullptr;
    Korvo_Project::GameStateMachine machine;
};

// Ten seconds into a match (past the first spawns, pool growth and the
// fade), then as many frames as the benchmark is given.
void BM_MatchFrame(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    Match match(static_cast<int>(state.range(0)), 1e6f);
    for (int i = 0; i < 600; ++i) match.Frame();
    bench::FrameTimes times(1 << 16);
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&] { match.Frame(); });
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["tweens"] = static_cast<double>(engine::TweenSystem::Get().ActiveCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
// -1: the bot count of the shipped tuning data.
BENCHMARK(BM_MatchFrame)->Arg(-1)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrame)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrame)->Arg(10000)->Iterations(60)->Unit(benchmark::kMicrosecond);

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
