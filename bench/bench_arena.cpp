// The arena's pickups at scale: meat lying on the floor (every piece a
// trigger column the physics world keeps), and burst pieces and thrown
// weapons in flight (a routine each, resumed every frame). Reports the median
// frame time and the heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/arena/ItemController.h"
#include "game/arena/MeatController.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/ObjectUtility.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Owner : engine::Component {};

Korvo_Project::BellanceData& FreshArena() {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
    engine::AssetStore::Clear();
    engine::EngineSetup::LoadProjectSettings();
    Korvo_Project::Game::RegisterTypes();
    engine::Random::Seed(7);
    static Korvo_Project::BellanceData data;
    data = *Korvo_Project::ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
    return data;
}

// Pieces spread over the arena floor, the interval spawner stopped.
void BM_LyingMeat(benchmark::State& state) {
    Korvo_Project::BellanceData& data = FreshArena();
    data.MeatSpawnInterval = 0.f;  // one piece every frame while warming up
    Owner& owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    Korvo_Project::MeatController meat;
    meat.Init(data, owner, [] {
        const float x = engine::Random::Range(-18.f, 18.f);
        const float z = engine::Random::Range(-18.f, 18.f);
        return engine::Vector3(x, 0.f, z);
    });
    const int count = static_cast<int>(state.range(0));
    for (int i = 1; i < count; ++i) engine::Engine::Get().Frame(kFrame);
    meat.StopSpawnMeat(owner);
    for (int i = 0; i < 60; ++i) engine::Engine::Get().Frame(kFrame);

    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([] { engine::Engine::Get().Frame(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["pieces"] = static_cast<double>(meat.Pool()->CreatedCount());
    meat.Release(owner);
    engine::Engine::Get().Reset();
}

// Deaths that throw their bursts and boxes that throw their weapons, all at
// once; measured over the first half second, while every one is in the air.
void BM_Flights(benchmark::State& state) {
    Korvo_Project::BellanceData& data = FreshArena();
    const int count = static_cast<int>(state.range(0));
    data.MeatSpawnSize = count;
    data.RandomBoxDropWeaponSize = count;
    data.MeatSpawnInterval = 1000.f;
    data.RandomBoxSpawnInterval = kFrame;
    Owner& owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    Korvo_Project::MeatController meat;
    Korvo_Project::ItemController items;
    meat.Init(data, owner, [] { return engine::Vector3(0.f); });
    items.Init(data, owner, [] { return engine::Vector3(0.f); });
    engine::Engine::Get().Frame(kFrame);
    items.StopSpawnItem(owner);
    // The box is struck open by a loose weapon, as a swing would; a fighter dies beside it.
    Korvo_Project::Weapon* swing = data.GetPlayerDefaultWeaponObject();
    swing->EnableCollider(true);
    for (int i = 0; i < 3; ++i) engine::Engine::Get().Frame(kFrame);
    engine::Destroy(&swing->GetGameObject());
    engine::GameObject* dead = engine::GameObject::Create("dead");
    meat.OnDeadSpawnMeat(owner, dead->GetTransform());

    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([] { engine::Engine::Get().Frame(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["weapons"] = static_cast<double>(items.DropWeaponParent()->GetTransform().ChildCount());
    items.Release(owner);
    meat.Release(owner);
    engine::Engine::Get().Reset();
}

BENCHMARK(BM_LyingMeat)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flights)->Arg(100)->Arg(1000)->Iterations(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
