#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/platform/App.h"

namespace Korvo_Project {

// Keeps the cost of every frame (the engine's work, from input to the draw
// calls) for the run's closing line.
class FrameTimer final : public engine::FrameDriver {
public:
    FrameTimer();

    void BeforeFrame() override { _frameStart = Clock::now(); }
    void AfterFrame() override;

    // Frames, wall seconds, median and 99th-percentile frame cost.
    void PrintSummary();

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point _runStart;
    Clock::time_point _frameStart;
    std::vector<float> _frameMicros;
};

}  // namespace Korvo_Project
