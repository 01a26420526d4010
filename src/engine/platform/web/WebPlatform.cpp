#include <emscripten/emscripten.h>

#include <system_error>

#include "engine/platform/Platform.h"
#include "engine/platform/web/LocalPreferencesStorage.h"

namespace engine {
namespace {

// A page has a window and a document; Node.js has neither.
EM_JS(int, PageIsThere, (), { return typeof window == 'object' && typeof document == 'object' ? 1 : 0; });

// For anyone timing the page: the moment the first frame was handed to the browser.
EM_JS(void, MarkFirstFrame, (), {
    if (typeof performance == 'object' && performance.mark) performance.mark('first-frame');
});

EM_JS(void, TellPageRunEnded, (int exitCode), {
    if (Module['onRunEnded']) Module['onRunEnded'](exitCode);
});

struct Loop {
    std::function<bool()> tick;
    std::function<int()> end;
    bool drawn = false;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

// A process (Node.js) ends with the run's code; a page stays as it is, with
// its last frame, and hears how the run ended.
void EndOfRun(int exitCode) {
    if (PageIsThere()) {
        TellPageRunEnded(exitCode);
    } else {
        emscripten_force_exit(exitCode);
    }
}

void AnimationFrame() {
    Loop& loop = TheLoop();
    const bool goesOn = loop.tick();
    if (!loop.drawn) {
        loop.drawn = true;
        MarkFirstFrame();
    }
    if (goesOn) return;
    emscripten_cancel_main_loop();
    EndOfRun(loop.end());
}

}  // namespace

bool Platform::HasDisplay() { return PageIsThere() != 0; }

bool Platform::Start(bool /*headless*/, std::string& /*error*/) { return true; }

void Platform::Stop() {}

int Platform::RunLoop(bool headless, std::function<bool()> tick, std::function<int()> end) {
    if (headless) {
        // Nothing waits for the browser between frames of a headless run.
        while (tick()) {
        }
        const int exitCode = end();
        EndOfRun(exitCode);
        return exitCode;
    }
    TheLoop() = {std::move(tick), std::move(end)};
    // The browser paces the frames (requestAnimationFrame) and pauses them in a hidden tab.
    emscripten_set_main_loop(AnimationFrame, 0, false);
    return 0;
}

bool Platform::SoundWaitsForGesture() { return true; }

// A page never blocks: the browser would freeze with it.
void Platform::WaitForEvents(int /*milliseconds*/) {}

void Platform::Sleep(double /*seconds*/) {}

// The folder lives in the page's memory (what else goes there is not kept);
// its name also names the preferences' localStorage entry, fixed once chosen.
std::filesystem::path Platform::SavedDataDirectory() {
    const std::filesystem::path directory = "/Korvo";
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    return directory;
}

std::unique_ptr<PreferencesStorage> Platform::PreferencesStorageIn(const std::filesystem::path& directory) {
    return std::make_unique<LocalPreferencesStorage>(directory.string());
}

}  // namespace engine
