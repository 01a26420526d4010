#pragma once

namespace engine {

// One buzz of the vibrator or a controller's rumble.
struct HapticImpact {
    float strength;  // 0..1, where the device can vary it
    int milliseconds;
};

// The platform's vibrator: SDL's haptic device or a game controller's rumble
// on desktop, navigator.vibrate and a gamepad's rumble in a browser. Silent
// where there is none.
class HapticDevice {
public:
    static void Open();
    static void Close();
    static bool IsOpen();
    static void Play(const HapticImpact& impact);
};

}  // namespace engine
