#pragma once

#include <chrono>

#include "engine/time/Time.h"

namespace engine {

// Where a frame's delta time comes from.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual float NextDelta() = 0;
};

// Real elapsed time, capped so that a stall never becomes one huge step.
class RealClock final : public FrameClock {
public:
    float NextDelta() override;

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

// Exactly 1/60 s a frame: headless runs are reproducible and as fast as the CPU.
class FixedClock final : public FrameClock {
public:
    explicit FixedClock(float step = Time::kHeadlessDeltaTime) : _step(step) {}
    float NextDelta() override { return _step; }

private:
    float _step;
};

// Tests choose every frame's delta time.
class ManualClock final : public FrameClock {
public:
    void SetDelta(float delta) { _delta = delta; }
    float NextDelta() override { return _delta; }

private:
    float _delta = Time::kHeadlessDeltaTime;
};

}  // namespace engine
