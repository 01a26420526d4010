/*
 * Plays impacts on the first SDL haptic device, or on the current controller when no such device
 * is open.
 */
#include <SDL.h>

#include "engine/platform/HapticDevice.h"
#include "engine/platform/sdl/SdlGameControllers.h"

namespace engine {
namespace {

// The phone's vibrator; without one, whichever controller is plugged in now rumbles.
SDL_Haptic* g_haptic = nullptr;

}  // namespace

void HapticDevice::Open() {
    if (g_haptic) return;
    // Haptics may not have started, as Platform::Start can fall back to video alone.
    if (SDL_WasInit(SDL_INIT_HAPTIC) && SDL_NumHaptics() > 0) {
        g_haptic = SDL_HapticOpen(0);
        // A device that cannot rumble is closed again, leaving null so that Play turns to a
        // controller.
        if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
            SDL_HapticClose(g_haptic);
            g_haptic = nullptr;
        }
    }
}

void HapticDevice::Close() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    g_haptic = nullptr;
    SdlGameControllers::CloseAll();
}

bool HapticDevice::IsOpen() { return g_haptic || SdlGameControllers::Current(); }

void HapticDevice::Play(const HapticImpact& impact) {
    if (g_haptic) {
        SDL_HapticRumblePlay(g_haptic, impact.strength, static_cast<Uint32>(impact.milliseconds));
    } else if (SDL_GameController* controller = SdlGameControllers::Current()) {
        // Scales strength to SDL's 16-bit motor range: 0.5 gives 32767, 1 gives 65535.
        const auto motor = static_cast<Uint16>(impact.strength * 0xFFFF);
        SDL_GameControllerRumble(controller, motor, motor, static_cast<Uint32>(impact.milliseconds));
    }
}

}  // namespace engine
