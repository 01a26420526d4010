#pragma once

#include <cstdint>

namespace engine {

// How a tween's progress (0..1 of its time) maps to 0..1 of its way.
enum class Ease : std::uint8_t {
    Linear,
    OutBack,  // overshoots the end by about 10% (overshoot 1.70158), then settles
    OutCirc,  // fast start, quarter-circle settle
};

// Every ease maps 0 to 0 and 1 to exactly 1.
float EaseValue(Ease ease, float progress);

}  // namespace engine
