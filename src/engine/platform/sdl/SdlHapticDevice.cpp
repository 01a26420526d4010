#include <SDL.h>

#include "engine/platform/HapticDevice.h"

namespace engine {
namespace {

SDL_Haptic* g_haptic = nullptr;
SDL_GameController* g_controller = nullptr;

}  // namespace

void HapticDevice::Open() {
    if (IsOpen()) return;
    if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        g_haptic = SDL_HapticOpen(0);
        if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
            SDL_HapticClose(g_haptic);
            g_haptic = nullptr;
        }
    }
    if (g_haptic || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks() && !g_controller; ++i) {
        if (SDL_IsGameController(i)) g_controller = SDL_GameControllerOpen(i);
    }
}

void HapticDevice::Close() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    if (g_controller) SDL_GameControllerClose(g_controller);
    g_haptic = nullptr;
    g_controller = nullptr;
}

bool HapticDevice::IsOpen() { return g_haptic || g_controller; }

void HapticDevice::Play(const HapticImpact& impact) {
    if (g_haptic) {
        SDL_HapticRumblePlay(g_haptic, impact.strength, static_cast<Uint32>(impact.milliseconds));
    } else if (g_controller) {
        const auto motor = static_cast<Uint16>(impact.strength * 0xFFFF);
        SDL_GameControllerRumble(g_controller, motor, motor, static_cast<Uint32>(impact.milliseconds));
    }
}

}  // namespace engine
