// Whole frames of a crowd of bots with the game's own content: every bot
// wanders (its turning and walking routines), swings (its animator and the
// hit-box events), hits its neighbours and meets the arena's walls (the
// trigger world). The bots have lives to spare, so nobody dies and the
// frame stays in its steady state.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/AI.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/ObjectUtility.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

using engine::Vector3;
using namespace Korvo_Project;

// About four square units of floor per bot, the crowding of a busy match.
float HalfSideFor(int bots) {
    return std::sqrt(4.f * static_cast<float>(bots)) * 0.5f;
}

void BuildWalls(float halfSide) {
    const int wallLayer = engine::Layers::NameToLayer("Wall");
    const float length = 2.f * halfSide + 1.f;
    const struct {
        Vector3 position, size;
    } walls[] = {{{0, 0, halfSide + 0.5f}, {length, 2, 1}},
                 {{0, 0, -halfSide - 0.5f}, {length, 2, 1}},
                 {{halfSide + 0.5f, 0, 0}, {1, 2, length}},
                 {{-halfSide - 0.5f, 0, 0}, {1, 2, length}}};
    for (const auto& wall : walls) {
        engine::GameObject* object = engine::GameObject::Create("Wall");
        object->SetLayer(wallLayer);
        object->GetTransform().SetPosition(wall.position);
        auto& box = object->AddComponent<engine::BoxCollider>();
        box.SetCenter({0, 1, 0});
        box.SetSize(wall.size);
    }
}

void BuildCamera() {
    engine::GameObject* rig = engine::GameObject::Create("Main Camera");
    rig->GetTransform().SetPosition({0, 30, -30});
    rig->GetTransform().SetRotation(engine::Rotation::Euler(45, 0, 0));
    rig->AddComponent<engine::Camera>();
}

void BM_BotsFrame(benchmark::State& state) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine& engine = engine::Engine::Get();
    engine.Reset();
    engine::Random::Seed(3);
    engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
    engine::AssetStore::Clear();
    engine::EngineSetup::LoadProjectSettings();
    Game::RegisterTypes();

    const auto* loaded = ObjectUtility::Load<BellanceData>("System/BellanceData");
    if (!loaded) {
        state.SkipWithError("the tuning data did not load");
        return;
    }
    BellanceData data = *loaded;
    data.DefaultLifeCount = 1 << 30;

    const int count = static_cast<int>(state.range(0));
    const float halfSide = HalfSideFor(count);
    BuildCamera();
    BuildWalls(halfSide);
    const AI* prototype = ObjectUtility::Load<AI>("Character/AI");
    int hits = 0;
    for (int i = 0; i < count; ++i) {
        AI* bot = ObjectUtility::Instantiate(prototype, nullptr);
        const float x = MathUtility::GetRandomRange(-halfSide, halfSide);
        const float z = MathUtility::GetRandomRange(-halfSide, halfSide);
        bot->Init(data, "bot", Vector3(x, 0.f, z), nullptr, nullptr,
                  [&hits](EEffectType, Vector3, float) { ++hits; });
        CollisionManager::Instance().RegistAllStickManCollider(*bot->StickMan());
    }
    constexpr float kFrame = 1.f / 60.f;
    for (int i = 0; i < 600; ++i) engine.Frame(kFrame);  // every path taken, pools and pair sets grown

    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    const int hitsBefore = hits;
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&engine] { engine.Frame(kFrame); });
    // Read before the counters map allocates its entries.
    const auto allocated = static_cast<double>(allocations.Count());
    const double frames = static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["allocs_per_frame"] = allocated / frames;
    state.counters["hits_per_frame"] = static_cast<double>(hits - hitsBefore) / frames;

    CollisionManager::Instance().ClearAllStickManCollider();
    engine.Reset();
    engine::AssetStore::Clear();
}

BENCHMARK(BM_BotsFrame)->Arg(100)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotsFrame)->Arg(1000)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BotsFrame)->Arg(10000)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
