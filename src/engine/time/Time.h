#pragma once

#include <cstdint>

namespace engine {

// The frame clock as game code sees it. The frame loop advances it once per
// frame, before any stage of that frame runs.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;        // one physics step
    static constexpr float kHeadlessDeltaTime = 1.f / 60.f;  // one frame of a headless run
    static constexpr float kMaxDeltaTime = 1.f / 3.f;      // a stalled window never jumps further

    static float DeltaTime() { return _deltaTime; }
    static std::uint64_t FrameCount() { return _frameCount; }
    // Seconds of delta time summed since start-up.
    static double Now() { return _now; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

    static void BeginFrame(float deltaTime);
    static void Reset();

private:
    static inline float _deltaTime = 0.f;
    static inline std::uint64_t _frameCount = 0;
    static inline double _now = 0.0;
    static inline int _targetFrameRate = -1;
};

}  // namespace engine
