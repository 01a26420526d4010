/*
 * Drives one run of the game from start-up to exit code. Run calls StartUp, which settles the
 * options, opens graphics, input and sound as the mode needs and loads the first scene; the
 * platform's loop then calls Tick until it returns false, and Finish takes everything down. Window
 * callbacks reach the loop through shared state such as _quit and _paused, which Tick reads.
 * _failed and the error count gather trouble along the way and decide the exit code.
 */
#include "engine/platform/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/assets/ContentRoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Version.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputStage.h"
#include "engine/platform/OpenAlAudioDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/time/FrameClock.h"
#include "engine/time/Time.h"
#include "engine/ui/ErrorScreen.h"

namespace engine {
namespace {

// Steady rather than wall time, so that a change of the system clock cannot upset the pacing.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

App::App(AppOptions options) : _options(std::move(options)) {}

App::~App() = default;

bool App::HasDisplay() { return Platform::HasDisplay(); }

int App::Run(EndOfRun end) {
    _end = std::move(end);
    // Finish also cleans up a start-up that stopped halfway, so ShutDown must cope with parts
    // never opened.
    if (!StartUp()) return Finish();
    return Platform::RunLoop(
        _headless, [this] { return Tick(); }, [this] { return Finish(); });
}

int App::Finish() {
    ShutDown();
    // A start-up or capture that failed has already set _failed, and a second error would only add
    // noise.
    if (_options.screenshot && !_screenshotTaken && !_failed) {
        ErrorReport::Error("no screenshot: the run ended before frame " +
                           std::to_string(_options.screenshotFrame.value_or(_options.frames.value_or(1))));
    }
    // Counted after ShutDown, so that errors reported by the last callbacks still make it 1.
    const int exitCode = _failed || ErrorReport::ErrorCount() > 0 ? 1 : 0;
    return _end ? _end(exitCode) : exitCode;
}

bool App::StartUp() {
    // Seeded before the first scene loads, so that its random draws repeat too.
    if (_options.seed) Random::Seed(*_options.seed);
    ContentRoot::Set(ContentRoot::Discover(_options.content, _options.executableDir));
    if (_options.prefsDir) Preferences::SetDirectory(*_options.prefsDir);
    _headless = _options.headless;
    if (!_headless && !HasDisplay()) {
        std::printf("korvo: no display to open a window on; running headless\n");
        _headless = true;
    }
    // A headless run that wants a screenshot still needs a surface and a backend.
    _draws = !_headless || _options.screenshot.has_value();

    EngineSetup::Initialise(_headless ? EngineSetup::Mode::Headless : EngineSetup::Mode::Window);
    EngineSetup::LoadProjectSettings();
    Screen::Set(_options.width, _options.height);
    if (_draws && !OpenGraphics()) return false;
    if (!_headless) {
        _events = EventSource::Create(this);
        InputStage::Get().SetEventSource([this] { _events->Poll(); });
        Haptics::OpenDevice();
        if (!Platform::SoundWaitsForGesture()) OpenSound();
    }
    std::printf("korvo %s: %s\n", KORVO_VERSION,
                _backend ? (std::string(_headless ? "headless, drawing " : "window, ") + _backend->RendererName()).c_str()
                         : "headless");
    std::fflush(stdout);
    if (_headless) {
        _clock = std::make_unique<FixedClock>();
    } else {
        _clock = std::make_unique<RealClock>();
    }
    // Broken content found here stops the game like anywhere else: the loop
    // then shows it or ends the run with it.
    Guarded("start-up", [] { SceneManager::LoadScene(0); });
    return true;
}

bool App::OpenGraphics() {
    std::string error;
    if (!Platform::Start(_headless, error)) {
        ErrorReport::Error(error);
        _failed = true;
        return false;
    }
    _platformStarted = true;
    _window = GlWindow::Open({_options.width, _options.height, _options.fullscreen && !_headless, "Korvo"}, error);
    // Without a window the backend stays null and error keeps the window's reason, so the one
    // check below covers both failures.
    if (_window) _backend = GlBackend::Create(_window->ProcLookup(), error);
    if (!_backend) {
        ErrorReport::Error(error);
        _failed = true;
        return false;
    }
    if (!_headless) _vsync = _window->EnableVsync();
    RenderSystem& renderer = RenderSystem::Get();
    renderer.SetBackend(_backend.get());
    if (_options.font && !renderer.SetFontFile(*_options.font)) {
        _failed = true;
        return false;
    }
    // A headless engine has no render stage of its own.
    Engine::Get().SetStage(StageSlot::Render, &renderer);
    // The surface may differ from the requested size, so Screen takes the real one before the
    // first scene loads.
    OnResized();
    return true;
}

void App::OnUserGesture() {
    if (!_headless && !_soundOpened) OpenSound();
}

void App::OpenSound() {
    // Set before the attempt, so a failed open is not repeated at each gesture.
    _soundOpened = true;
    std::string error;
    std::unique_ptr<AudioDevice> device = OpenAlAudioDevice::Open(VoicePool::kVoiceCount, error);
    // A game without sound is still a game.
    if (!device) ErrorReport::Warning("no sound: " + error);
    AudioSystem::Get().SetDevice(std::move(device));
}

void App::OnResized() {
    if (!_window) return;
    int width = 0, height = 0;
    _window->DrawableSize(width, height);
    // A zero size keeps the last good one.
    if (width > 0 && height > 0) Screen::Set(width, height);
}

void App::OnFocusChanged(bool focused) { SetPaused(!focused); }

void App::OnBackground(bool entering) {
    SetPaused(entering);
    // The system may end the app in the background without another word.
    if (entering) Analytics::Flush();
}

void App::SetPaused(bool paused) {
    // Losing focus and going to the background can both ask for the same pause; the second request
    // does nothing.
    if (paused == _paused) return;
    _paused = paused;
    AudioSystem::Get().SetPaused(paused);
    if (paused) {
        Preferences::Flush();
    } else {
        // The time spent away is not a frame's worth of game time.
        _clock = std::make_unique<RealClock>();
        // Zero makes PaceFrame start its schedule afresh.
        _nextFrameTime = 0.0;
    }
}

bool App::Tick() {
    Engine& engine = Engine::Get();
    if (_quit || engine.QuitRequested()) return false;
    if (_paused) {
        Platform::WaitForEvents(100);
        // The input stage does not run while paused, so events are polled here; otherwise a
        // desktop window would never hear that it regained focus.
        _events->Poll();
        return true;
    }
    for (FrameDriver* driver : _drivers) driver->BeforeFrame();
    engine.Frame(_clock->NextDelta());
    ++_frame;
    FinishFrame(_frame);
    // After the buffer swap, so that a frame's cost includes filling the screen.
    for (auto driver = _drivers.rbegin(); driver != _drivers.rend(); ++driver) (*driver)->AfterFrame();
    if (!_headless && _window && !_vsync) PaceFrame();
    if (ErrorReport::HasContentFailure() && !ShowContentFailure()) return false;
    // Takes effect at the start of the next Tick.
    if (!_headless && Input::GetKeyDown(KeyCode::Escape)) _quit = true;
    if (_options.frames && _frame >= *_options.frames) return false;
    const auto finished = [](const FrameDriver* driver) { return driver->Finished(); };
    return std::none_of(_drivers.begin(), _drivers.end(), finished);
}

bool App::ShowContentFailure() {
    // Nobody would see it: the run ends, and the error makes its exit code 1.
    if (_headless) return false;
    if (!_errorScreenShown) {
        ErrorScreen::Show(ErrorReport::ContentFailureMessage());
        _errorScreenShown = true;
        return true;
    }
    return !ErrorScreen::TappedThisFrame();
}

void App::FinishFrame(int frame) {
    // With frames at 10 and no screenshotFrame this is 10; with neither it is 1.
    const int shotFrame = _options.screenshotFrame.value_or(_options.frames.value_or(1));
    // Captured before SwapBuffers, because the back buffer's contents are undefined after the
    // swap.
    if (_options.screenshot && _backend && frame == shotFrame) _screenshotTaken = Capture(*_options.screenshot, frame);
    if (_backend && Input::GetKeyDown(KeyCode::F12)) {
        char name[32];
        std::snprintf(name, sizeof name, "korvo-%06d.png", frame);
        const std::filesystem::path file = _options.screenshotDir / name;
        if (Capture(file, frame)) std::printf("korvo: screenshot %s\n", file.c_str());
        std::fflush(stdout);
    }
    if (_headless || !_window) return;
    _window->SwapBuffers();
}

bool App::Capture(const std::filesystem::path& file, int frame) {
    std::string error;
    if (Screenshot::Capture(*_backend, file, error)) return true;
    ErrorReport::Error("screenshot of frame " + std::to_string(frame) + ": " + error);
    _failed = true;
    return false;
}

// Keeps a schedule of frame times instead of sleeping one period after each frame, so short
// overruns are made up. At 60 frames a second with _nextFrameTime at 10.000 and now at 10.005, the
// schedule moves to 10.0167 and the sleep is about 0.0117 s. With now at 10.100 it restarts, and
// the sleep is one full period.
void App::PaceFrame() {
    const int rate = Time::TargetFrameRate();
    if (rate <= 0) return;
    const double period = 1.0 / rate;
    const double now = Seconds();
    // After a stall, start counting again instead of rushing to catch up.
    if (_nextFrameTime <= 0.0 || now - _nextFrameTime > period) _nextFrameTime = now;
    _nextFrameTime += period;
    Platform::Sleep(_nextFrameTime - now);
}

// Order matters: the systems drop their raw pointers and callbacks before the objects behind them
// are destroyed, the backend goes before the window that holds its GL context, and the platform
// stops last. The resets do nothing for parts that were never opened.
void App::ShutDown() {
    // Scene objects go first: their last callbacks may still save something.
    Engine::Get().Reset();
    // A player closing the window keeps what was set; headless runs leave the disk alone.
    if (!_headless) Preferences::Flush();
    Analytics::Flush();
    Haptics::CloseDevice();
    AudioSystem::Get().SetDevice(nullptr);
    RenderSystem::Get().SetBackend(nullptr);
    Engine::Get().SetStage(StageSlot::Render, nullptr);
    InputStage::Get().SetEventSource(nullptr);
    _events.reset();
    _backend.reset();
    _window.reset();
    if (_platformStarted) Platform::Stop();
    _platformStarted = false;
}

}  // namespace engine
