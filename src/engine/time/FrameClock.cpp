/*
 * Measures steady-clock time between calls; _last moves to now regardless, so time above the cap
 * is dropped, not carried over.
 */
#include "engine/time/FrameClock.h"

namespace engine {

float RealClock::NextDelta() {
    const auto now = std::chrono::steady_clock::now();
    const float delta = std::chrono::duration<float>(now - _last).count();
    _last = now;
    return delta > Time::kMaxDeltaTime ? Time::kMaxDeltaTime : delta;
}

}  // namespace engine
