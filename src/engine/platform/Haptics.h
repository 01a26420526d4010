#pragma once

namespace engine {

enum class HapticPreset { Light, Medium };

// Short impact buzzes on the phone's vibrator (SDL haptic) or a game
// controller's rumble, where there is one; otherwise silence. Every call is
// counted whether or not a device played it, so tests can see the game asked.
class Haptics {
public:
    // Needs SDL's haptic and game controller subsystems; finds the first device.
    static void OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    static void Play(HapticPreset preset);
    static int PlayCount(HapticPreset preset);
    static void ResetCounts();
};

}  // namespace engine
