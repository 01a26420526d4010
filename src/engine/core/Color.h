/*
 * Holds a colour as four floats, opaque white by default; WithAlpha returns a copy, and equality
 * compares the channels exactly, without a tolerance.
 */
#pragma once

namespace engine {

// Linear RGBA, each channel in [0, 1].
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
