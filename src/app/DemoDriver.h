#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/platform/App.h"
#include "game/demo/Autopilot.h"
#include "game/demo/MatchLog.h"

namespace Korvo_Project {

// Lets the autopilot play, logs each match as it ends, stops the run after
// the asked number of matches (back in the lobby after the last), and keeps
// the cost of every frame for the closing line.
class DemoDriver final : public engine::FrameDriver {
public:
    DemoDriver(int matches, AutopilotStrategy strategy);
    ~DemoDriver() override;

    void BeforeFrame() override;
    void AfterFrame() override;
    bool Finished() const override;

    // The matches did not finish within a generous number of frames.
    bool Stalled() const { return _frames >= _frameLimit; }
    // Frames, wall seconds, median and 99th-percentile frame cost.
    void PrintSummary();

private:
    using Clock = std::chrono::steady_clock;

    MatchLog _log;
    Autopilot _autopilot;
    int _matches;
    std::uint64_t _frames = 0;
    std::uint64_t _frameLimit;
    Clock::time_point _runStart;
    Clock::time_point _frameStart;
    std::vector<float> _frameMicros;
};

}  // namespace Korvo_Project
