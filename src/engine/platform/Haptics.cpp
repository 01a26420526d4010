#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <array>

namespace engine {
namespace {

struct Impact {
    float strength;  // 0..1
    Uint32 milliseconds;
};

constexpr std::array<Impact, 2> kImpacts{{{0.35f, 25}, {0.7f, 60}}};

SDL_Haptic* g_haptic = nullptr;
SDL_GameController* g_controller = nullptr;
std::array<int, 2> g_counts{};

std::size_t Index(HapticPreset preset) { return static_cast<std::size_t>(preset); }

}  // namespace

void Haptics::OpenDevice() {
    if (HasDevice()) return;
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

void Haptics::CloseDevice() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    if (g_controller) SDL_GameControllerClose(g_controller);
    g_haptic = nullptr;
    g_controller = nullptr;
}

bool Haptics::HasDevice() { return g_haptic || g_controller; }

void Haptics::Play(HapticPreset preset) {
    ++g_counts[Index(preset)];
    const Impact& impact = kImpacts[Index(preset)];
    if (g_haptic) {
        SDL_HapticRumblePlay(g_haptic, impact.strength, impact.milliseconds);
    } else if (g_controller) {
        const auto motor = static_cast<Uint16>(impact.strength * 0xFFFF);
        SDL_GameControllerRumble(g_controller, motor, motor, impact.milliseconds);
    }
}

int Haptics::PlayCount(HapticPreset preset) { return g_counts[Index(preset)]; }

void Haptics::ResetCounts() { g_counts = {}; }

}  // namespace engine
