// 100 to 10000 running tweens: pulses (scale, yoyo, forever), camera-size
// style floats and alpha fades that restart themselves. Reports the median
// frame time and the heap allocations per frame once warm (0.05 ms and 0
// for 1000).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/AlphaTarget.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"

namespace {

// Keeps the alpha in a plain float and draws nothing, so a fade costs little beyond the tween
// itself.
class Image : public engine::Component, public engine::AlphaTarget {
public:
    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }
    const engine::Object& AlphaOwner() const override { return *this; }

private:
    float _alpha = 1.f;
};

class Gauge : public engine::Component {
public:
    float value = 0.f;
};

void StartTween(int i) {
    engine::GameObject* object = engine::GameObject::Create("Item");
    // Splits the items evenly over the three kinds: a count of 1000 gives 334 pulses, 333 floats
    // and 333 fades.
    switch (i % 3) {
        case 0:
            // The last argument runs from 1.00 to 1.49, so the pulses do not all turn on the same
            // frame; i = 51 gives 1.01.
            engine::Tweens::Scale(object->GetTransform(), 1.1f, 1.f + 0.01f * static_cast<float>(i % 50))
                .SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case 1: {
            Gauge* gauge = &object->AddComponent<Gauge>();
            // Both lambdas keep a bare pointer to the gauge, so its object must outlive the tween.
            engine::Tweens::Float(*gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; },
                                  10.f, 2.f)
                .SetEase(engine::Ease::OutCirc)
                .SetLoops(-1, engine::LoopType::Restart);
            break;
        }
        default:
            engine::Tweens::Alpha(object->AddComponent<Image>(), 0.f, 0.9f)
                .SetEase(engine::Ease::OutBack)
                .SetLoops(-1, engine::LoopType::Yoyo);
            break;
    }
}

void BM_Tweens(benchmark::State& state) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine& engine = engine::Engine::Get();
    // The three sizes run in one process, so the engine is reset before each and again after it.
    engine.Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) StartTween(i);
    constexpr float kFrame = 1.f / 60.f;
    // 120 frames of 1/60 are two simulated seconds, so that first-use allocations fall before the
    // count.
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);

    // Reserved before the allocation scope opens, so the buffer for the fixed 3000 iterations is
    // not counted.
    bench::FrameTimes times(static_cast<std::size_t>(state.max_iterations));
    const bench::AllocationScope allocations;
    for (auto _ : state) times.Time([&engine] { engine.Frame(kFrame); });
    // The right side is evaluated first, so the count is read before the new counter entry
    // allocates.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["median_ms"] = times.MedianMilliseconds();
    state.counters["running"] = static_cast<double>(engine::TweenSystem::Get().ActiveCount());
    engine.Reset();
}

BENCHMARK(BM_Tweens)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
