#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/EventSource.h"

namespace engine {

class FrameClock;
class GlBackend;
class GlWindow;

struct AppOptions {
    bool headless = false;
    int width = 540;  // a portrait phone shape
    int height = 960;
    bool fullscreen = false;
    std::optional<int> frames;  // quit cleanly after this many
    std::optional<std::filesystem::path> screenshot;
    std::optional<int> screenshotFrame;  // default: the last frame of --frames, else the first
    std::filesystem::path screenshotDir = ".";  // where F12 puts its pictures
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> prefsDir;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> font;
    std::filesystem::path executableDir;
};

// Runs around each frame of the app's loop: whatever plays instead of a
// person (a demo's autopilot) and whatever watches the run (frame timing).
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void BeforeFrame() {}
    virtual void AfterFrame() {}
    // Asked after every frame; true ends the run cleanly.
    virtual bool Finished() const { return false; }
};

// The process around the engine: a window with a GL ES context and sound,
// or a silent headless run at exactly 1/60 s a frame as fast as the CPU
// goes; one frame a Tick, pausing in the background, screenshots, and a tidy
// shutdown. The platform's loop drives Tick. The game registers its scenes
// before Run, which loads scene 0.
class App final : public WindowListener {
public:
    // Turns the app's exit code (0, or 1 when something failed or an error
    // was reported) into the process's, after the run has been taken down.
    using EndOfRun = std::function<int(int appExitCode)>;

    explicit App(AppOptions options);
    ~App() override;

    // Returns the process's exit code where the platform's loop blocks. In a
    // browser it returns 0 at once; the app must then outlive the call, and
    // `end` runs after the last frame.
    int Run(EndOfRun end = nullptr);

    // Whether there is a screen to open a window on.
    static bool HasDisplay();
    // Drivers outlive the run; none by default. Each frame meets them in the
    // order added before it and in the reverse order after it, so the last
    // added sits closest to the frame.
    void AddDriver(FrameDriver* driver) { _drivers.push_back(driver); }

    void OnQuitRequested() override { _quit = true; }
    void OnResized() override;
    void OnFocusChanged(bool focused) override;
    void OnBackground(bool entering) override;
    void OnUserGesture() override;

private:
    bool StartUp();
    bool OpenGraphics();
    void OpenSound();
    // One frame; false when the run is over.
    bool Tick();
    int Finish();
    void FinishFrame(int frame);
    // Once broken content has stopped the game: false when the run should
    // end (headless, or the player tapped the error screen away).
    bool ShowContentFailure();
    bool Capture(const std::filesystem::path& file, int frame);
    void PaceFrame();
    void SetPaused(bool paused);
    void ShutDown();

    AppOptions _options;
    bool _headless = false;
    bool _draws = false;
    bool _platformStarted = false;
    bool _vsync = false;
    bool _quit = false;
    bool _paused = false;
    bool _soundOpened = false;
    bool _failed = false;
    bool _screenshotTaken = false;
    bool _errorScreenShown = false;
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<GlBackend> _backend;
    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<EventSource> _events;
    std::vector<FrameDriver*> _drivers;
    EndOfRun _end;
    int _frame = 0;
    double _nextFrameTime = 0.0;
};

}  // namespace engine
