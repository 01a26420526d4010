// The whole game, headless: one frame of a running match (camera, arena,
// meat, boxes, effects, the player, the bots, the HUD and every routine,
// trigger and animator behind them) with the shipped content, and with a
// crowd of 1000 and 10,000 bots in the shipped arena; the same crowds in an
// arena grown with them, so that they stand as dense as the shipped match;
// then a whole two-minute match end to end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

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
    // A grown arena keeps the shipped fighters per square metre: its floor,
    // walls and spawn corners scale with the square root of the crowd.
    Match(int bots, float playTime, bool growArena = false) {
        engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
        engine::Engine::Get().Reset();
        engine::AssetStore::Clear();
        if (growArena) _grownContent = GrownContent(bots);
        engine::ContentRoot::Set(growArena ? _grownContent : std::filesystem::path(KORVO_SOURCE_CONTENT_DIR));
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
    ~Match() {
        engine::Engine::Get().Reset();
        if (!_grownContent.empty()) std::filesystem::remove_all(_grownContent);
    }

    void Frame() {
        machine.Update();
        engine::Engine::Get().Frame(kFrame);
    }

    MatchOwner* owner = nullptr;
    Korvo_Project::GameStateMachine machine;

private:
    static constexpr int kShippedFighters = 16;
    std::filesystem::path _grownContent;

    // The shipped content with the arena's root scaled across the floor, in
    // a folder of its own: floor, walls and the spawn corners grow together.
    static std::filesystem::path GrownContent(int bots) {
        const auto root = std::filesystem::temp_directory_path() / fmt::format("korvo-crowd-{}-{}", ::getpid(), bots);
        std::filesystem::remove_all(root);
        std::filesystem::copy(KORVO_SOURCE_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
        const std::filesystem::path fieldFile = root / "InGame" / "Field.json";
        nlohmann::json field = nlohmann::json::parse(std::ifstream(fieldFile));
        const float fighters = static_cast<float>(std::max(bots, 0) + 1);
        const float side = std::sqrt(std::max(1.f, fighters / static_cast<float>(kShippedFighters)));
        field["scale"] = {side, 1.f, side};
        std::ofstream(fieldFile) << field.dump(2);
        return root;
    }
};

void ReportFrames(benchmark::State& state, bench::FrameTimes& times, const bench::AllocationScope& allocations) {
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["p99_ms"] = times.PercentileMilliseconds(99);
    state.counters["tweens"] = static_cast<double>(engine::TweenSystem::Get().ActiveCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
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
