#pragma once

#include <vector>

#include "engine/assets/FieldCodec.h"

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at the key, value per second
    float outTangent = 0.f;  // slope leaving the key
};

// A designer curve, float of float: cubic Hermite between keys, flat at the
// end keys' values outside their range. An empty curve is 0 everywhere.
//
// In a template a curve field is a list of keys, each either
//     [time, value, inTangent, outTangent]
// or  {"time": t, "value": v, "in": slope, "out": slope}   (slopes default to 0)
// with times in increasing order (two keys may share a time: a step).
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept in time order; keys of equal time keep their given order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }

private:
    std::vector<Keyframe> _keys;
};

template <>
struct FieldCodec<AnimationCurve> {
    static Resolver<AnimationCurve> Decode(const Json& value, DecodeContext& context);
};

}  // namespace engine
