#pragma once

namespace engine {

enum class HapticPreset { Light, Medium };

// Short impact buzzes on the platform's vibrator, where there is one;
// otherwise silence. Every call is counted whether or not a device played
// it, so tests can see the game asked.
class Haptics {
public:
    // Needs the platform started for someone playing; finds the first device.
    static void OpenDevice();
    static void CloseDevice();
    static bool HasDevice();

    static void Play(HapticPreset preset);
    static int PlayCount(HapticPreset preset);
    static void ResetCounts();
};

}  // namespace engine
