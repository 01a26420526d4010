/*
 * Evaluates keyframed curves by cubic Hermite interpolation and decodes them from JSON lists of
 * keys. The constructor puts keys in time order, which the binary search in Evaluate depends on.
 * Decode turns each list entry into a Keyframe through DecodeKey, refuses a time that runs
 * backwards, and returns the finished curve as a constant resolver.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stability matters for steps: of two keys sharing a time, the first ends the segment before
    // it and the second starts the one after.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // Written so that a NaN time lands on the first key instead of past the end.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Finds the first key strictly later than time. The early returns above rule out both ends of
    // the list, so next and next - 1 both exist. With keys at 0, 1, 1 and 2 and time 1, next is
    // the key at 2 and a is the second key at 1, so a step shows its later value.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;  // > 0: a.time <= time < b.time
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes over time while s runs from 0 to 1, so both are scaled by span below. At
    // s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

constexpr const char* kKeyForm =
    "a key: [time, value, inTangent, outTangent] or {\"time\": t, \"value\": v, \"in\": slope, \"out\": slope}";

float Number(const Json& value, const Json& key, DecodeContext& context) {
    if (!value.is_number()) context.Fail(kKeyForm, key);
    return value.get<float>();
}

Keyframe DecodeKey(const Json& key, DecodeContext& context) {
    Keyframe decoded;
    if (key.is_array()) {
        if (key.size() != 4) context.Fail(kKeyForm, key);
        decoded.time = Number(key[0], key, context);
        decoded.value = Number(key[1], key, context);
        decoded.inTangent = Number(key[2], key, context);
        decoded.outTangent = Number(key[3], key, context);
        return decoded;
    }
    if (!key.is_object() || !key.contains("time") || !key.contains("value")) context.Fail(kKeyForm, key);
    // Walking the members, rather than looking up the four names, lets a misspelt one be refused
    // instead of silently leaving a slope at 0.
    for (const auto& [name, value] : key.items()) {
        if (name == "time") {
            decoded.time = Number(value, key, context);
        } else if (name == "value") {
            decoded.value = Number(value, key, context);
        } else if (name == "in") {
            decoded.inTangent = Number(value, key, context);
        } else if (name == "out") {
            decoded.outTangent = Number(value, key, context);
        } else {
            context.Fail(kKeyForm, key);
        }
    }
    return decoded;
}

}  // namespace

Resolver<AnimationCurve> FieldCodec<AnimationCurve>::Decode(const Json& value, DecodeContext& context) {
    if (!value.is_array()) context.Fail("a curve: a list of keys", value);
    // Kept so that each key can be reported under its own index, such as [2] after the field's
    // name, and put back once the list is read.
    const std::string field = context.Field();
    std::vector<Keyframe> keys;
    keys.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        context.SetField(field + "[" + std::to_string(i) + "]");
        keys.push_back(DecodeKey(value[i], context));
        // Keys out of order are almost always a typo in a time; sorting them
        // quietly would hide it.
        if (i > 0 && keys[i].time < keys[i - 1].time) {
            context.Fail("keys in increasing time order (this key is earlier than the one before)", value[i]);
        }
    }
    context.SetField(field);
    return Constant(AnimationCurve(std::move(keys)));
}

}  // namespace engine
