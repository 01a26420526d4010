#pragma once

#include <cstdint>

#include "engine/platform/App.h"
#include "game/demo/Autopilot.h"
#include "game/demo/MatchLog.h"

namespace Korvo_Project {

// Lets the autopilot play, logs each match as it ends, and stops the run
// after the asked number of matches (back in the lobby after the last).
class DemoDriver final : public engine::FrameDriver {
public:
    DemoDriver(int matches, AutopilotStrategy strategy);
    ~DemoDriver() override;

    void BeforeFrame() override { _autopilot.BeforeFrame(); }
    void AfterFrame() override { ++_frames; }
    bool Finished() const override;

    // The matches did not finish within a generous number of frames.
    bool Stalled() const { return _frames >= _frameLimit; }

private:
    MatchLog _log;
    Autopilot _autopilot;
    int _matches;
    std::uint64_t _frames = 0;
    std::uint64_t _frameLimit;
};

}  // namespace Korvo_Project
