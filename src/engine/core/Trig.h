#pragma once

namespace engine::Trig {

// Sine, cosine and arc functions that give the same bits on every platform.
// The C libraries round their float functions differently (one value in a
// hundred differs between two common ones), and a turn of a fighter that is
// one bit off changes a replayed match. These evaluate fixed polynomials in
// double precision with basic IEEE operations only and round once to float:
// within one unit in the last place of the true value, and identical
// wherever IEEE arithmetic is. Radians throughout.
float Sin(float radians);
float Cos(float radians);
// The angle of (x, y) from the +x axis, in [-pi, pi], signed zeros as std::atan2.
float Atan2(float y, float x);
// In [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float value);

}  // namespace engine::Trig
