/*
 * Provides the platform services on top of SDL: starting and stopping it, the main loop, waiting,
 * and the place and storage for saved data.
 */
#include <SDL.h>

#include <cstdlib>

#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FilePreferencesStorage.h"
#include "engine/platform/sdl/SdlEventSource.h"

namespace engine {

bool Platform::HasDisplay() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool Platform::Start(bool headless, std::string& error) {
    // A headless run still draws where asked, on an EGL pbuffer, display or not.
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SdlEventSource::PreferFingerEvents();
    const Uint32 systems = SDL_INIT_VIDEO | (headless ? 0u : SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    // If haptics or controllers keep SDL from starting, a second try with video alone lets the
    // program run without them.
    if (SDL_Init(systems) == 0 || SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    error = std::string("could not start SDL's video: ") + SDL_GetError();
    return false;
}

void Platform::Stop() { SDL_Quit(); }

int Platform::RunLoop(bool /*headless*/, std::function<bool()> tick, std::function<int()> end) {
    while (tick()) {
    }
    return end();
}

bool Platform::SoundWaitsForGesture() { return false; }

// With a null event SDL leaves what arrived in the queue, for Poll to read.
void Platform::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void Platform::Sleep(double seconds) {
    // Fractions of a millisecond are cut off: 0.0165 seconds waits 16 ms.
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

std::filesystem::path Platform::SavedDataDirectory() {
    // Fixed once chosen: a new name would lose every player's saved data.
    char* path = SDL_GetPrefPath("Korvo", "Korvo");
    if (!path) return std::filesystem::current_path();
    std::filesystem::path result = path;
    // SDL allocated the string, so SDL must free it, once it has been copied into the result.
    SDL_free(path);
    return result;
}

std::unique_ptr<PreferencesStorage> Platform::PreferencesStorageIn(const std::filesystem::path& directory) {
    return std::make_unique<FilePreferencesStorage>(directory);
}

}  // namespace engine
