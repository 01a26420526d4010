// Costs of the engine core: routine resumes and starts, a frame over many
// components, and cloning a template.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"
#include "support/AllocationCounter.h"

namespace {

// Shared by the routine and component benchmarks. In BM_RoutineResume a single Ticker owns all the
// routines, so a frame there costs that many resumes plus one Update.
class Ticker : public engine::Component {
public:
    engine::Routine Co_Forever() {
        while (true) {
            ++ticks;
            // The loop has no exit, so this suspension is what hands control back to the engine.
            // Without it the first resume would never return.
            co_await engine::WaitForNextFrame();
        }
    }
    // The coroutine keeps a copy of the pointer, not of the int, so the counter must outlive the
    // routine. The co_return is what makes this function a coroutine, one that ends without
    // awaiting anything.
    static engine::Routine Co_Once(int* counter) {
        ++*counter;
        co_return;
    }
    void Update() override { ++ticks; }
    int ticks = 0;
};

class BenchProbe : public engine::Component {
public:
    // Ties the field names used in the template's data to members. The three fields differ in
    // kind: a plain number, a string and a reference to another object's transform.
    static void DescribeFields(engine::Fields<BenchProbe>& f) {
        f.Add("speed", &BenchProbe::speed).Add("label", &BenchProbe::label).Add("target", &BenchProbe::target);
    }
    float speed = 0.f;
    std::string label;
    engine::Transform* target = nullptr;
};

void FreshEngine() {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
}

void BM_RoutineResume(benchmark::State& state) {
    FreshEngine();
    const int count = static_cast<int>(state.range(0));
    engine::GameObject* object = engine::GameObject::Create("owner");
    Ticker& ticker = object->AddComponent<Ticker>();
    for (int i = 0; i < count; ++i) ticker.StartRoutine(ticker.Co_Forever());
    engine::Engine::Get().Frame(1.f / 60.f);  // warm up
    const bench::AllocationScope allocations;
    for (auto _ : state) engine::Engine::Get().Frame(1.f / 60.f);
    // The two flags divide by elapsed time and then invert, which yields seconds per resume: 1000
    // frames of 10000 routines in 0.2 s give 0.2 / 10000000, or 20e-9. The report prints that with
    // an SI prefix, as 20n.
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartAndEnd(benchmark::State& state) {
    FreshEngine();
    engine::GameObject* object = engine::GameObject::Create("owner");
    Ticker& ticker = object->AddComponent<Ticker>();
    int counter = 0;
    ticker.StartRoutine(Ticker::Co_Once(&counter));  // warms the frame pool
    const bench::AllocationScope allocations;
    for (auto _ : state) ticker.StartRoutine(Ticker::Co_Once(&counter));
    // Makes the counter's final value observable, so the compiler cannot drop the increments made
    // by the routines.
    benchmark::DoNotOptimize(counter);
    state.counters["allocs_per_start"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_RoutineStartAndEnd)->Unit(benchmark::kNanosecond);

void BM_FrameOverComponents(benchmark::State& state) {
    FreshEngine();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    // One frame runs before the allocation scope opens, so first-frame work over the new
    // components is not charged to the steady state.
    engine::Engine::Get().Frame(1.f / 60.f);
    const bench::AllocationScope allocations;
    for (auto _ : state) engine::Engine::Get().Frame(1.f / 60.f);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_FrameOverComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTenObjectTemplate(benchmark::State& state) {
    FreshEngine();
    engine::TypeRegistry::RegisterComponent<BenchProbe>("BenchProbe");
    engine::ContentRoot::Set(KORVO_BENCH_FIXTURES_DIR);
    engine::AssetStore::Clear();
    const engine::GameObject* prototype = engine::AssetStore::Load<engine::GameObject>("Bench/TenObjects");
    if (!prototype) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the null prototype out of the loop.
        state.SkipWithError("the template did not load");
        return;
    }
    std::vector<engine::GameObject*> clones;
    // Matches the batch size below, so push_back never reallocates inside the timed loop.
    clones.reserve(256);
    for (auto _ : state) {
        clones.push_back(engine::AssetStore::Instantiate(prototype, nullptr));
        if (clones.size() == 256) {
            // Pausing the timer has a cost of its own, so clean-up happens once per 256 clones
            // rather than after each one. No engine frame runs here, which is why the destroyed
            // clones are freed explicitly. Clearing the vector keeps its capacity, and a last
            // partial batch is left to the Reset at the end.
            state.PauseTiming();
            for (engine::GameObject* clone : clones) engine::Destroy(clone);
            engine::Scene::Active().FreeDestroyed();
            clones.clear();
            state.ResumeTiming();
        }
    }
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_InstantiateTenObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
