// The sound system's cost: rendering every sound of the content at start-up,
// and its share of a running match's frame with 16, 1000 and 10,000
// fighters on the null device, in the shipped arena and in one grown with
// the crowd. Its share is the audio stage, timed in its
// slot of the real frame, plus the requests the frame made (counted in the
// match) at the cost of one request, timed against the same camera with
// arena positions on and off the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/Game.h"
#include "game/sound/GameSound.h"
#include "support/AllocationCounter.h"
#include "support/FrameTimes.h"
#include "support/HeadlessMatch.h"

namespace {

using engine::AudioSystem;

void BM_RenderAllSounds(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    bench::HeadlessMatch match(-1, 1e6f);  // the shipped content, loaded once
    for (auto _ : state) AudioSystem::Get().LoadSounds();
    const engine::SoundBank& bank = AudioSystem::Get().Bank();
    double seconds = 0.0;
    for (int i = 0; i < bank.Count(); ++i) seconds += bank.Get(i).Seconds();
    state.counters["sounds"] = bank.Count();
    state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_RenderAllSounds)->Iterations(50)->Unit(benchmark::kMillisecond);

// Stands in the audio stage's slot and times the stage inside each frame.
class TimedStage final : public engine::FrameStage {
public:
    explicit TimedStage(engine::FrameStage& stage) : _stage(stage), _times(1 << 16) {}
    void RunStage() override {
        const bench::AllocationScope allocations;
        _times.Time([this] { _stage.RunStage(); });
        _allocations += allocations.Count();
        const AudioSystem::FrameCounts& counts = AudioSystem::Get().LastFrame();
        _requests += counts.requests;
        _started += counts.started;
        _heard += counts.requests - counts.unheard;
        ++_frames;
    }
    double MedianMicroseconds() { return _times.MedianMilliseconds() * 1000.0; }
    double PerFrame(std::uint64_t total) const {
        return static_cast<double>(total) / static_cast<double>(_frames);
    }

    std::uint64_t _requests = 0;
    std::uint64_t _started = 0;
    std::uint64_t _heard = 0;
    std::uint64_t _allocations = 0;

private:
    engine::FrameStage& _stage;
    bench::FrameTimes _times;
    std::uint64_t _frames = 0;
};

// One request costs this many nanoseconds, against the match's camera:
// placed sounds spread over the arena, most of them off the screen as in a
// crowd, with the stage run after each batch (untimed) as a frame would.
double RequestNanoseconds(std::uint64_t& allocations) {
    std::vector<engine::Vector3> spots;
    for (int i = 0; i < 1024; ++i) {
        const auto x = static_cast<float>((i * 37) % 121 - 60);
        const auto z = static_cast<float>((i * 53) % 121 - 60);
        spots.push_back({x, 0.f, z});
    }
    AudioSystem& audio = AudioSystem::Get();
    engine::SoundRef hit(Korvo_Project::GameSound::SOUND_HIT);
    const bench::AllocationScope scope;
    constexpr int kRounds = 200;
    double seconds = 0.0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const engine::Vector3& spot : spots) audio.PlayAt(hit, spot);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio.RunStage();
    }
    allocations = scope.Count();
    return seconds * 1e9 / (kRounds * static_cast<double>(spots.size()));
}

void BM_SoundInMatch(benchmark::State& state) {
    Korvo_Project::Game::RegisterTypes();
    const int fighters = static_cast<int>(state.range(0));
    bench::HeadlessMatch match(fighters - 1, 1e6f, state.range(1) != 0);
    for (int i = 0; i < 600; ++i) match.Frame();
    engine::Engine& engine = engine::Engine::Get();
    TimedStage timed(*engine.GetStage(engine::StageSlot::Audio));
    engine.SetStage(engine::StageSlot::Audio, &timed);
    bench::FrameTimes frames(1 << 16);
    for (auto _ : state) frames.Time([&] { match.Frame(); });
    engine.SetStage(engine::StageSlot::Audio, &AudioSystem::Get());
    std::uint64_t requestAllocations = 0;
    const double requestNs = RequestNanoseconds(requestAllocations);

    const double stageUs = timed.MedianMicroseconds();
    const double requestsPerFrame = timed.PerFrame(timed._requests);
    state.counters["frame_ms"] = frames.MedianMilliseconds();
    state.counters["requests_per_frame"] = requestsPerFrame;
    state.counters["heard_per_frame"] = timed.PerFrame(timed._heard);
    state.counters["voices_per_frame"] = timed.PerFrame(timed._started);
    state.counters["stage_us"] = stageUs;
    state.counters["request_ns"] = requestNs;
    state.counters["sound_us_per_frame"] = stageUs + requestsPerFrame * requestNs / 1000.0;
    state.counters["allocs_per_frame"] = timed.PerFrame(timed._allocations);
    state.counters["request_allocs"] = static_cast<double>(requestAllocations);
}
// Fighters, and 1 for an arena grown to keep the shipped density (0: the
// shipped arena, where a crowd packs tight and every swing lands).
BENCHMARK(BM_SoundInMatch)->Args({16, 0})->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundInMatch)->Args({1000, 0})->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundInMatch)->Args({10000, 0})->Iterations(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundInMatch)->Args({1000, 1})->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundInMatch)->Args({10000, 1})->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
