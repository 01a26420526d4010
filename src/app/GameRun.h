#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/DemoDriver.h"
#include "app/FrameTimer.h"
#include "engine/platform/App.h"

namespace Korvo_Project {

// One run of korvo from its command line: the app, whoever plays or watches
// it, and the work after the last frame (the trace closed, the closing
// line, the scratch folder gone). In a browser the frame loop goes on after
// main has returned, so a run must live in static storage.
class GameRun {
public:
    // The process's exit code where the loop blocks; 0 at once in a browser.
    int Start(int argc, char** argv);

private:
    int End(int appExitCode);

    RunOptions _run;
    std::optional<std::filesystem::path> _scratch;
    std::unique_ptr<DemoDriver> _demo;
    std::unique_ptr<FrameTimer> _timer;
    std::unique_ptr<engine::App> _app;
};

}  // namespace Korvo_Project
