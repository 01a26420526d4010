#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/App.h"
#include "game/demo/AutopilotStrategy.h"

namespace Korvo_Project {

struct RunOptions {
    engine::AppOptions app;
    int matches = 0;  // 0: as many as the player likes
    std::optional<std::filesystem::path> trace;
    bool autoplay = false;
    AutopilotStrategy autopilot = AutopilotStrategy::Careful;
};

// Reads korvo's options. Returns an exit code when the run should end here
// (--help, or a bad option, already reported), nothing when it should go on.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& run);

}  // namespace Korvo_Project
