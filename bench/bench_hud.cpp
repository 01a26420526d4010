// The match HUD's share of a frame: the time text written every frame, the
// ranking panel filled once a second from every fighter of the match (the
// player last, so the walk to its own card is the longest), and the HUD's
// UI draw list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/InGameView.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

using Korvo_Project::InGameView;
using Korvo_Project::ObjectUtility;
using Korvo_Project::StickMan;

// Order matters: the content root and the types must be in place before the view is loaded from
// its template. The view belongs to the scene, so the returned reference is good until the
// caller's engine Reset.
InGameView& StartMatchScreen() {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
    engine::AssetStore::Clear();
    engine::EngineSetup::LoadProjectSettings();
    // A function-local static runs its initialiser once per process, so the types are registered
    // on the first call and not again by later benchmarks. The comma expression merely supplies a
    // bool to store.
    static const bool registered = (Korvo_Project::Game::RegisterTypes(), true);
    (void)registered;
    engine::Screen::Set(1080, 1920);
    return *ObjectUtility::LoadAndInstantiate<InGameView>("UI/InGameView", nullptr);
}

// Needs StartMatchScreen to have run, as the data and the rig are loaded through its content root.
// With a count of 100 it makes Bot 0 to Bot 98 and then the player; with a count of 1 the single
// fighter is the player.
std::vector<StickMan*> BuildFighters(int count) {
    const auto& data = *ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
    const auto* rig = ObjectUtility::Load<StickMan>("Character/StickMan");
    std::vector<StickMan*> fighters;
    fighters.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const bool isPlayer = i == count - 1;
        engine::GameObject* owner = engine::GameObject::Create("fighter");
        StickMan& stickMan = *ObjectUtility::Instantiate(rig, &owner->GetTransform());
        stickMan.Init(owner->GetTransform(), data, nullptr, nullptr, nullptr, nullptr, isPlayer);
        stickMan.GetGameObject().SetName(isPlayer ? "player" : "Bot " + std::to_string(i));
        fighters.push_back(&stickMan);
    }
    return fighters;
}

void BM_HudLeftTime(benchmark::State& state) {
    InGameView& view = StartMatchScreen();
    // The iteration count is chosen by the library here, so the buffer gets a fixed size of
    // 1048576 samples instead of max_iterations.
    bench::FrameTimes times(1 << 20);
    std::uint64_t allocations = 0;
    std::int64_t calls = 0;
    float leftTime = 120.f;
    for (auto _ : state) {
        // A new scope for each iteration limits the count to the timed call, and leaves out what
        // the loop does around it.
        const bench::AllocationScope scope;
        times.Time([&] { view.SetLeftTime(leftTime); });
        allocations += scope.Count();
        // Walks the clock down a frame at a time, so the text is given a new value on each call.
        // The step of about 0.0167 is smaller than the 0.02 limit, so the time stays above zero,
        // then starts again at 120 after about 7200 calls.
        leftTime = leftTime > 0.02f ? leftTime - 1.f / 60.f : 120.f;
        ++calls;
    }
    state.counters["median_us"] = times.MedianMilliseconds() * 1000.0;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(calls);
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_HudLeftTime)->Unit(benchmark::kNanosecond);

void BM_HudRankCardPanel(benchmark::State& state) {
    InGameView& view = StartMatchScreen();
    const std::vector<StickMan*> fighters = BuildFighters(static_cast<int>(state.range(0)));
    // This first fill happens before measuring, so that growth is not counted as a cost of later
    // refreshes.
    view.SetRankCardPanel(fighters);  // the labels grow to their size once
    bench::FrameTimes times(1 << 20);
    std::uint64_t allocations = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        const bench::AllocationScope scope;
        times.Time([&] { view.SetRankCardPanel(fighters); });
        allocations += scope.Count();
        ++calls;
    }
    state.counters["median_us"] = times.MedianMilliseconds() * 1000.0;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(calls);
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_HudRankCardPanel)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HudDrawList(benchmark::State& state) {
    InGameView& view = StartMatchScreen();
    view.SetRankCardPanel(BuildFighters(10));
    view.SetKillText(3);
    engine::UiDrawList list;
    engine::UiSystem& ui = engine::UiSystem::Get();
    // The same list is filled again in the loop, so storage it gains here is not charged to the
    // measured builds.
    ui.BuildUiDrawList(list, 1080.f, 1920.f);
    bench::FrameTimes times(1 << 20);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    float leftTime = 120.f;
    for (auto _ : state) {
        // The text change stays outside both the allocation scope and the timed call. It keeps the
        // HUD changing between builds, and its cost shows in the benchmark's own time but not in
        // median_us.
        view.SetLeftTime(leftTime);
        leftTime = leftTime > 0.02f ? leftTime - 1.f / 60.f : 120.f;
        const bench::AllocationScope scope;
        times.Time([&] { ui.BuildUiDrawList(list, 1080.f, 1920.f); });
        allocations += scope.Count();
        // Marks the finished commands as used, so building them cannot be optimised away.
        benchmark::DoNotOptimize(list.Commands().data());
        ++frames;
    }
    state.counters["median_us"] = times.MedianMilliseconds() * 1000.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["commands"] = static_cast<double>(list.Commands().size());
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
