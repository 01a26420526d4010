/*
 * Keeps the list of open controllers, matched by SDL's instance id, which stays the same while a
 * controller is attached, whereas device indexes can shift.
 */
#include "engine/platform/sdl/SdlGameControllers.h"

#include <algorithm>
#include <vector>

namespace engine::SdlGameControllers {
namespace {

// Each entry holds one SDL open reference, given back in Removed or CloseAll; the order is that of
// arrival.
std::vector<SDL_GameController*> g_controllers;

SDL_JoystickID InstanceOf(SDL_GameController* controller) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

}  // namespace

void Added(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // SDL may announce a controller twice (start-up and the first poll).
    const SDL_JoystickID instance = InstanceOf(controller);
    const bool known = std::any_of(g_controllers.begin(), g_controllers.end(),
                                   [instance](SDL_GameController* c) { return InstanceOf(c) == instance; });
    // Opening a controller that is already open gives the same one with its reference count
    // raised, so this close only drops the extra count.
    if (known) {
        SDL_GameControllerClose(controller);
        return;
    }
    g_controllers.push_back(controller);
}

void Removed(SDL_JoystickID instance) {
    const auto gone = std::find_if(g_controllers.begin(), g_controllers.end(),
                                   [instance](SDL_GameController* c) { return InstanceOf(c) == instance; });
    // An instance that was not opened here, or is gone already, is ignored.
    if (gone == g_controllers.end()) return;
    SDL_GameControllerClose(*gone);
    g_controllers.erase(gone);
}

void CloseAll() {
    for (SDL_GameController* controller : g_controllers) SDL_GameControllerClose(controller);
    g_controllers.clear();
}

SDL_GameController* Current() { return g_controllers.empty() ? nullptr : g_controllers.front(); }

}  // namespace engine::SdlGameControllers
