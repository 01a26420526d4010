#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/platform/App.h"

namespace Korvo_Project {

// Keeps the cost of every frame (the engine's work from input to the draw
// calls and, in a window, the buffer swap, so that the cost of filling the
// screen shows) for the run's closing lines: all frames, then the match's
// own frames apart from the loading screen's and the lobby's.
class FrameTimer final : public engine::FrameDriver {
public:
    FrameTimer();

    void BeforeFrame() override;
    void AfterFrame() override;

    // Frames, wall seconds, median and 99th-percentile frame cost; then the
    // same figures for match frames and for the others.
    void PrintSummary();

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point _runStart;
    Clock::time_point _frameStart;
    bool _frameInMatch = false;
    std::vector<float> _frameMicros;
    std::vector<float> _matchMicros;
    std::vector<float> _otherMicros;
};

}  // namespace Korvo_Project
