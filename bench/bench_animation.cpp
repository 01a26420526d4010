// 100 to 10000 stick-men, each with an Animator playing a two-layer
// controller (a run over 11 joints and an attack over the right arm with two
// hit-box events a cycle). Reports the median frame time and the heap
// allocations per frame once warm (both must stay at 0.1 ms / 0 for 1000).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

// Sits beside the Animator on the root of kStickMan, where the attack clip's two events are
// delivered. The two counters are summed after the run, so events_per_frame shows that the events
// really fired.
class HitBox : public engine::Component {
public:
    void OnHitBoxAniEvent() { ++hits; }
    void OffHitBoxAniEvent() { ++misses; }
    int hits = 0;
    int misses = 0;
};

// Clip names are content paths without the .json that Write appends. The speed parameters must
// keep the names that BM_Animators hashes, or its per-fighter speeds would no longer reach these
// layers.
constexpr const char* kController = R"({
  "parameters": { "RunSpeed": 1, "AttackSpeed": 1 },
  "layers": [
    { "name": "Run", "clip": "Animation/Run", "speedParameter": "RunSpeed" },
    { "name": "Attack", "clip": "Animation/Attack", "speedParameter": "AttackSpeed" }
  ]
})";

// A key starts with its time, and the first and last keys of a joint are equal, so a repeated
// cycle has no jump at 0.6. Joint paths follow the nested child names of kStickMan, starting below
// its root.
constexpr const char* kRun = R"({
  "length": 0.6, "interpolation": "smooth",
  "joints": [
    { "path": "Hips", "keys": [[0, 0, 0, 0], [0.3, 0, 5, 0], [0.6, 0, 0, 0]] },
    { "path": "Hips/Spine", "keys": [[0, 5, 0, 0], [0.3, 8, 0, 0], [0.6, 5, 0, 0]] },
    { "path": "Hips/Spine/Head", "keys": [[0, 0, 0, 0], [0.3, -4, 0, 0], [0.6, 0, 0, 0]] },
    { "path": "Hips/Spine/ArmL", "keys": [[0, -30, 0, 0], [0.3, 30, 0, 0], [0.6, -30, 0, 0]] },
    { "path": "Hips/Spine/ArmL/ForearmL", "keys": [[0, -20, 0, 0], [0.3, -40, 0, 0], [0.6, -20, 0, 0]] },
    { "path": "Hips/Spine/ArmR", "keys": [[0, 30, 0, 0], [0.3, -30, 0, 0], [0.6, 30, 0, 0]] },
    { "path": "Hips/Spine/ArmR/ForearmR", "keys": [[0, -20, 0, 0], [0.3, -40, 0, 0], [0.6, -20, 0, 0]] },
    { "path": "Hips/LegL", "keys": [[0, 35, 0, 0], [0.3, -35, 0, 0], [0.6, 35, 0, 0]] },
    { "path": "Hips/LegL/ShinL", "keys": [[0, 0, 0, 0], [0.15, 50, 0, 0], [0.3, 0, 0, 0], [0.6, 0, 0, 0]] },
    { "path": "Hips/LegR", "keys": [[0, -35, 0, 0], [0.3, 35, 0, 0], [0.6, -35, 0, 0]] },
    { "path": "Hips/LegR/ShinR", "keys": [[0, 0, 0, 0], [0.3, 0, 0, 0], [0.45, 50, 0, 0], [0.6, 0, 0, 0]] }
  ]
})";

// Moves two joints that the run also moves, so both layers have work on the right arm. The events
// fall on the arm's keys at 0.2 and 0.35, and their names must match the strings registered in
// BM_Animators.
constexpr const char* kAttack = R"({
  "length": 0.5,
  "joints": [
    { "path": "Hips/Spine/ArmR", "keys": [[0, 0, 0, 0], [0.2, 0, 0, 120], [0.35, 0, 0, -60], [0.5, 0, 0, 0]] },
    { "path": "Hips/Spine/ArmR/ForearmR", "keys": [[0, 0, 0, 0], [0.2, 0, 0, 30], [0.5, 0, 0, 0]] }
  ],
  "events": [ { "time": 0.2, "name": "OnHitBoxAniEvent" }, { "time": 0.35, "name": "OffHitBoxAniEvent" } ]
})";

// The nesting of names gives the paths used by both clips: ForearmR is reached as
// Hips/Spine/ArmR/ForearmR. Renaming or moving a joint means changing kRun and kAttack too.
// WeaponMount has no keys in either clip.
constexpr const char* kStickMan = R"({
  "name": "StickMan",
  "components": [{ "type": "Animator", "controller": "Animation/Fighter" }, { "type": "HitBox" }],
  "children": [{ "name": "Hips", "children": [
    { "name": "Spine", "children": [
      { "name": "Head" },
      { "name": "ArmL", "children": [{ "name": "ForearmL" }] },
      { "name": "ArmR", "children": [{ "name": "ForearmR", "children": [{ "name": "WeaponMount" }] }] } ] },
    { "name": "LegL", "children": [{ "name": "ShinL" }] },
    { "name": "LegR", "children": [{ "name": "ShinR" }] } ] }]
})";

// Takes a content path without extension, so "Animation/Run" becomes Animation/Run.json under the
// root. The stream is a temporary that closes at the end of its statement, so the text has been
// flushed before the function returns.
void Write(const std::filesystem::path& root, const char* path, const char* text) {
    const std::filesystem::path file = root / (std::string(path) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::filesystem::path MakeContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvo-bench-XXXXXX").string();
    // mkdtemp creates the directory and overwrites the X characters in place, so it needs a
    // writable buffer, and the root may be taken from the pattern only afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path root = pattern;
    Write(root, "Animation/Fighter", kController);
    Write(root, "Animation/Run", kRun);
    Write(root, "Animation/Attack", kAttack);
    Write(root, "Character/StickMan", kStickMan);
    return root;
}

void BM_Animators(benchmark::State& state) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine& engine = engine::Engine::Get();
    engine.Reset();
    // The component type and its event handlers are registered before the template is loaded,
    // because its JSON names HitBox by string and the clip names its events the same way.
    engine::TypeRegistry::RegisterComponent<HitBox>("HitBox");
    engine::AnimationEvents::Register<HitBox>("OnHitBoxAniEvent", &HitBox::OnHitBoxAniEvent);
    engine::AnimationEvents::Register<HitBox>("OffHitBoxAniEvent", &HitBox::OffHitBoxAniEvent);
    const std::filesystem::path content = MakeContent();
    engine::ContentRoot::Set(content);
    // An earlier size used its own temporary folder, which is deleted by now, so the store is
    // emptied before the same paths are loaded again.
    engine::AssetStore::Clear();

    const int count = static_cast<int>(state.range(0));
    const engine::GameObject* prototype = engine::AssetStore::Load<engine::GameObject>("Character/StickMan");
    std::vector<HitBox*> fighters;
    const int runSpeed = engine::Animator::StringToHash("RunSpeed");
    const int attackSpeed = engine::Animator::StringToHash("AttackSpeed");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* fighter = engine::AssetStore::Instantiate(prototype, nullptr);
        auto* animator = fighter->GetComponent<engine::Animator>();
        // Fighters of different levels swing and run at different speeds.
        animator->SetFloat(runSpeed, 1.f + 0.1f * static_cast<float>(i % 7));
        // Run speeds go from 1 to 1.6 and attack speeds from 1 to 3. Fighter 10 gets 1.3 (10 % 7 =
        // 3) and 1.25 (10 % 9 = 1). As 7 and 9 share no factor, a pair of speeds repeats only
        // after 63 fighters, which spreads the events over the frames.
        animator->SetFloat(attackSpeed, 1.f + 0.25f * static_cast<float>(i % 9));
        fighters.push_back(fighter->GetComponent<HitBox>());
    }
    constexpr float kFrame = 1.f / 60.f;
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);  // warm: every event path taken

    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    // Opened after the sample buffer is constructed and the warm-up is over, so neither adds to
    // the count.
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&engine] { engine.Frame(kFrame); });
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / frames;
    state.counters["median_ms"] = times.MedianMilliseconds();
    long events = 0;
    for (const HitBox* h : fighters) events += h->hits + h->misses;
    // The hit-box counters also ran during the 120 warm-up frames, so these are added to the
    // divisor: 20000 measured frames divide by 20120.
    state.counters["events_per_frame"] = static_cast<double>(events) / (frames + 120.0);

    // The fighters go before the store that holds their prototype, and the folder goes last. The
    // pointers in fighters must not be used after this.
    engine.Reset();
    engine::AssetStore::Clear();
    std::filesystem::remove_all(content);
}

// With a fixed iteration count the library runs the function once per size instead of probing for
// a count, so the setup is not repeated and max_iterations is known when the sample buffer is
// sized.
BENCHMARK(BM_Animators)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
