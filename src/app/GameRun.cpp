#include "app/GameRun.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "game/Game.h"
#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

constexpr int kDemoMatches = 3;

// Without a display there is no one to play: the autopilot plays a short demo.
void FallBackToHeadlessDemo(RunOptions& run) {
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

int GameRun::Start(int argc, char** argv) {
    if (const auto exitCode = ParseCommandLine(argc, argv, _run)) return *exitCode;
    FallBackToHeadlessDemo(_run);
    const bool headless = _run.app.headless;
    if (headless && _run.matches == 0 && !_run.app.frames) _run.matches = 1;
    if (headless && !_run.app.prefsDir) _run.app.prefsDir = _scratch = ScratchPreferences();
    if (_run.trace && !Trace::Open(*_run.trace)) {
        std::fprintf(stderr, "korvo: cannot write the trace file %s\n", _run.trace->c_str());
        return 2;
    }

    Game::Register();
    _app = std::make_unique<engine::App>(_run.app);
    if (headless || _run.autoplay) {
        _demo = std::make_unique<DemoDriver>(_run.matches, _run.autopilot);
        _app->AddDriver(_demo.get());
    }
    // Every run reports its frames at the end, in a window or a browser too.
    _timer = std::make_unique<FrameTimer>();
    _app->AddDriver(_timer.get());
    return _app->Run([this](int appExitCode) { return End(appExitCode); });
}

int GameRun::End(int appExitCode) {
    int exitCode = appExitCode;
    Trace::Close();
    if (_timer) _timer->PrintSummary();
    if (_demo && _demo->Stalled()) {
        std::fprintf(stderr, "korvo: the matches did not finish; the run was stopped\n");
        exitCode = 1;
    }
    if (_scratch) {
        std::error_code ignored;
        std::filesystem::remove_all(*_scratch, ignored);
    }
    // The app is done with its drivers; they go now, while the game's statics still stand.
    _demo.reset();
    _timer.reset();
    return exitCode;
}

}  // namespace Korvo_Project
