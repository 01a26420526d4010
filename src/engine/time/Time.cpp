/*
 * Advances or zeroes the static frame state; the first BeginFrame after Reset makes frame 1.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(float deltaTime) {
    _deltaTime = deltaTime;
    ++_frameCount;
    _now += deltaTime;
}

void Time::Reset() {
    _deltaTime = 0.f;
    _frameCount = 0;
    _now = 0.0;
    _targetFrameRate = -1;
}

}  // namespace engine
