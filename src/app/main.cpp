#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/DemoDriver.h"
#include "engine/platform/App.h"
#include "game/Game.h"
#include "game/foundation/Trace.h"

namespace {

constexpr int kDemoMatches = 3;

// Without a display there is no one to play: the autopilot plays a short demo.
void FallBackToHeadlessDemo(Korvo_Project::RunOptions& run) {
    if (run.app.headless || engine::App::HasDisplay()) return;
    run.app.headless = true;
    if (run.matches == 0) run.matches = kDemoMatches;
    std::printf("korvo: no display, so the autopilot plays a headless demo of %d match%s\n", run.matches,
                run.matches == 1 ? "" : "es");
}

// A demo that plays itself must not touch the player's best score.
std::filesystem::path ScratchPreferences() {
    return std::filesystem::temp_directory_path() / ("korvo-headless-" + std::to_string(::getpid()));
}

}  // namespace

int main(int argc, char** argv) {
    Korvo_Project::RunOptions run;
    if (const auto exitCode = Korvo_Project::ParseCommandLine(argc, argv, run)) return *exitCode;
    FallBackToHeadlessDemo(run);
    const bool headless = run.app.headless;
    if (headless && run.matches == 0 && !run.app.frames) run.matches = 1;
    std::optional<std::filesystem::path> scratch;
    if (headless && !run.app.prefsDir) run.app.prefsDir = scratch = ScratchPreferences();
    if (run.trace && !Korvo_Project::Trace::Open(*run.trace)) {
        std::fprintf(stderr, "korvo: cannot write the trace file %s\n", run.trace->c_str());
        return 2;
    }

    Korvo_Project::Game::Register();
    std::unique_ptr<Korvo_Project::DemoDriver> driver;
    if (headless || run.autoplay) {
        driver = std::make_unique<Korvo_Project::DemoDriver>(run.matches, run.autopilot);
    }
    engine::App app(std::move(run.app));
    if (driver) app.SetDriver(driver.get());
    int exitCode = app.Run();
    Korvo_Project::Trace::Close();
    if (driver && headless) driver->PrintSummary();
    if (driver && driver->Stalled()) {
        std::fprintf(stderr, "korvo: the matches did not finish; the run was stopped\n");
        exitCode = 1;
    }
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
    }
    return exitCode;
}
