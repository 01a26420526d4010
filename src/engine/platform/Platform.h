#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class PreferencesStorage;

// The short list every platform backend provides (platform/sdl/ on desktop,
// platform/web/ in a browser or under Node.js); a binary links exactly one.
// Everything above this seam is the same code on every platform.
class Platform {
public:
    // Whether there is a screen to draw on: an X or Wayland display, a browser page.
    static bool HasDisplay();

    // Brings up what a window or a headless drawing context needs; input
    // devices (haptics, controllers) only when someone plays. False, with the
    // reason in `error`, when the video system cannot start.
    static bool Start(bool headless, std::string& error);
    static void Stop();

    // The frame loop: calls `tick` until it returns false, then `end`, whose
    // result is the process's exit code. Where the loop blocks (a desktop,
    // or any headless run) this returns that code. In a browser the page
    // drives `tick` from its animation frames, this returns 0 at once, and
    // `end` runs from the last frame.
    static int RunLoop(bool headless, std::function<bool()> tick, std::function<int()> end);

    // Whether the sound output may open only on the player's first gesture
    // (a browser keeps a page silent until then).
    static bool SoundWaitsForGesture();

    // While the game is paused in the background: blocks until something
    // happens or the time is up, where blocking is allowed.
    static void WaitForEvents(int milliseconds);
    // Lets the frame's remaining time pass where the display does not pace frames.
    static void Sleep(double seconds);

    // The platform's place for saved data; it exists after the call.
    static std::filesystem::path SavedDataDirectory();
    // Where the preferences' text is kept for a saved-data folder: a file in
    // it on a desktop, an entry of localStorage in a browser.
    static std::unique_ptr<PreferencesStorage> PreferencesStorageIn(const std::filesystem::path& directory);
};

}  // namespace engine
