/*
 * Turns a clip's JSON into a table of joint rotations at an even rate, and looks poses up in it.
 * Load checks the document, gathers each joint's keys and bakes them, raising the rate until
 * neighbouring rows are close enough for BlendSamples. The keys are then dropped: Locate and
 * Sample work from the table alone. Later steps divide by key gaps and by the length untested, so
 * they depend on the checks made while reading, and those on context.Fail not returning.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/core/Trig.h"

namespace engine {
namespace {

enum class Interpolation { Linear, Smooth };

// One joint's keys while loading. times and angles run in parallel; ReadJoint leaves at least one
// key, with times strictly increasing within 0 to the clip's length.
struct JointKeys {
    std::string path;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    std::vector<Vector3> angles;  // degrees
};

constexpr int kDefaultSampleRate = 60;
constexpr int kMaxSampleRate = 1000;

// Makes a misspelt optional key, such as "samplerate", an error; otherwise its default would be
// used without a word.
void RejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> known, const char* what,
                       DecodeContext& context) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            context.Fail("'" + key + "' is not a key of " + what);
        }
    }
}

const Json& Required(const Json& object, const char* key, const char* expected, DecodeContext& context) {
    const auto found = object.find(key);
    if (found == object.end()) context.Fail(std::string("a \"") + key + "\": " + expected, object);
    return *found;
}

Interpolation ReadInterpolation(const Json& value, DecodeContext& context) {
    if (value == "linear") return Interpolation::Linear;
    if (value == "smooth") return Interpolation::Smooth;
    context.Fail("\"linear\" or \"smooth\"", value);
}

constexpr const char* kKeyForm = "a key: [time, x, y, z] or {\"time\": t, \"rotation\": [x, y, z]} (degrees)";

// Brings both key forms into one layout, time first and then x, y and z. The size test on the
// object form also refuses extra keys, so RejectUnknownKeys is not needed here.
void ReadKey(const Json& key, DecodeContext& context, float& time, Vector3& angles) {
    float numbers[4];
    if (key.is_array()) {
        if (key.size() != 4) context.Fail(kKeyForm, key);
        for (std::size_t i = 0; i < 4; ++i) {
            if (!key[i].is_number()) context.Fail(kKeyForm, key);
            numbers[i] = key[i].get<float>();
        }
    } else if (key.is_object() && key.size() == 2 && key.contains("time") && key.contains("rotation")) {
        const Json& rotation = key["rotation"];
        if (!key["time"].is_number() || !rotation.is_array() || rotation.size() != 3) context.Fail(kKeyForm, key);
        numbers[0] = key["time"].get<float>();
        for (std::size_t i = 0; i < 3; ++i) {
            if (!rotation[i].is_number()) context.Fail(kKeyForm, key);
            numbers[i + 1] = rotation[i].get<float>();
        }
    } else {
        context.Fail(kKeyForm, key);
    }
    time = numbers[0];
    angles = Vector3(numbers[1], numbers[2], numbers[3]);
}

JointKeys ReadJoint(const Json& joint, Interpolation clipDefault, float length, const std::string& field,
                    DecodeContext& context) {
    context.SetField(field);
    if (!joint.is_object()) context.Fail("a joint: {\"path\": ..., \"keys\": [...]}", joint);
    RejectUnknownKeys(joint, {"path", "interpolation", "keys"}, "a joint", context);
    JointKeys result;
    const Json& path = Required(joint, "path", "the joint's child path", context);
    if (!path.is_string()) context.Fail("a child path", path);
    result.path = path.get<std::string>();
    result.interpolation = clipDefault;
    if (const auto v = joint.find("interpolation"); v != joint.end()) {
        context.SetField(field + ".interpolation");
        result.interpolation = ReadInterpolation(*v, context);
    }
    // Back to the joint itself, so that a missing "keys" is not reported under the interpolation
    // field.
    context.SetField(field);
    const Json& keys = Required(joint, "keys", "a list of keys", context);
    context.SetField(field + ".keys");
    if (!keys.is_array() || keys.empty()) context.Fail("a list of at least one key", keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        context.SetField(field + ".keys[" + std::to_string(i) + "]");
        float time;
        Vector3 angles;
        ReadKey(keys[i], context, time, angles);
        if (time < 0.f || time > length) context.Fail("a key time from 0 to the clip's length", keys[i]);
        // Strictly increasing times keep the span that EvaluateJoint divides by above 0.
        if (!result.times.empty() && time <= result.times.back()) {
            context.Fail("key times in increasing order", keys[i]);
        }
        result.times.push_back(time);
        result.angles.push_back(angles);
    }
    return result;
}

// The slope (degrees per second) of a smooth joint at key k.
Vector3 SmoothSlope(const JointKeys& joint, std::size_t k, float length) {
    const std::size_t last = joint.times.size() - 1;
    // An inner key takes the slope between its two neighbours: 0 degrees at 0.1 s and 60 at 0.4 s
    // give 200 degrees per second, wherever the key between them lies.
    if (k > 0 && k < last) {
        return (joint.angles[k + 1] - joint.angles[k - 1]) / (joint.times[k + 1] - joint.times[k - 1]);
    }
    // Raw angles are compared, so a spin keyed 0, 180, 360 is not closed and starts and stops
    // flat.
    const bool closedLoop = last >= 2 && joint.times.front() == 0.f && joint.times.back() == length &&
                            joint.angles.front() == joint.angles.back();
    if (!closedLoop) return Vector3(0.f);
    // The first and last key are the same moment of the loop, so both get this one slope, measured
    // across the seam. In a 0.5 s clip with 30 degrees at 0.2 s and -10 at 0.4 s it is 40 / (0.2 +
    // 0.5 - 0.4), about 133 degrees per second.
    return (joint.angles[1] - joint.angles[last - 1]) / (joint.times[1] + length - joint.times[last - 1]);
}

Vector3 EvaluateJoint(const JointKeys& joint, float time, float length) {
    if (time <= joint.times.front()) return joint.angles.front();
    if (time >= joint.times.back()) return joint.angles.back();
    // The returns above leave time strictly between the first and last key, so both next and next
    // - 1 are in range. A joint with one key never gets here.
    const std::size_t next = static_cast<std::size_t>(
        std::upper_bound(joint.times.begin(), joint.times.end(), time) - joint.times.begin());
    const std::size_t k = next - 1;
    const float span = joint.times[next] - joint.times[k];
    const float s = (time - joint.times[k]) / span;
    const Vector3& p0 = joint.angles[k];
    const Vector3& p1 = joint.angles[next];
    if (joint.interpolation == Interpolation::Linear) return p0 + (p1 - p0) * s;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite blend. Slopes are per second while s runs 0 to 1 over the span, so each is
    // multiplied by span. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    return (2.f * s3 - 3.f * s2 + 1.f) * p0 + (s3 - 2.f * s2 + s) * span * SmoothSlope(joint, k, length) +
           (-2.f * s3 + 3.f * s2) * p1 + (s3 - s2) * span * SmoothSlope(joint, next, length);
}

std::vector<AnimationClip::Event> ReadEvents(const Json& events, float length, DecodeContext& context) {
    context.SetField("events");
    if (!events.is_array()) context.Fail("a list of events", events);
    std::vector<AnimationClip::Event> result;
    for (std::size_t i = 0; i < events.size(); ++i) {
        context.SetField("events[" + std::to_string(i) + "]");
        const Json& event = events[i];
        constexpr const char* form = "an event: {\"time\": t, \"name\": \"...\"}";
        if (!event.is_object()) context.Fail(form, event);
        RejectUnknownKeys(event, {"time", "name"}, "an event", context);
        const Json& time = Required(event, "time", "seconds into the clip", context);
        const Json& name = Required(event, "name", "the event's name", context);
        if (!time.is_number()) context.Fail("a number of seconds", time);
        if (!name.is_string() || name.get<std::string>().empty()) context.Fail("an event name", name);
        const float t = time.get<float>();
        // An event at the length would be the next cycle's 0.
        if (t < 0.f || t >= length) context.Fail("an event time from 0 up to (not including) the length", time);
        result.push_back({t, name.get<std::string>()});
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const AnimationClip::Event& a, const AnimationClip::Event& b) { return a.time < b.time; });
    return result;
}

// Fills `rows` with (segments + 1) rows of every joint's rotation; false when
// some joint turns more than AnimationClip::kMaxRowAngle from one row to the next.
bool BakeRows(const std::vector<JointKeys>& joints, float length, std::size_t segments,
              std::vector<Quaternion>& rows) {
    // Between unit quaternions q and r, dot(q, r) = cos(angle / 2).
    const float minimumDot = Trig::Cos(AnimationClip::kMaxRowAngle * 0.5f * kDegToRad);
    const std::size_t jointCount = joints.size();
    rows.assign((segments + 1) * jointCount, Rotation::Identity());
    bool close = true;
    for (std::size_t row = 0; row <= segments; ++row) {
        // Worked out from the row number rather than added up, so rounding does not build up along
        // the clip.
        const float time = length * static_cast<float>(row) / static_cast<float>(segments);
        for (std::size_t j = 0; j < jointCount; ++j) {
            Quaternion q = Rotation::Euler(EvaluateJoint(joints[j], time, length));
            if (row > 0) {
                const Quaternion& previous = rows[(row - 1) * jointCount + j];
                // q and -q are the same rotation; taking the sign nearer the row above lets
                // BlendSamples mix the two directly. The choice carries on down the table, so
                // after a full turn the last row may be the negative of the first.
                if (glm::dot(q, previous) < 0.f) q = -q;
                close = close && glm::dot(q, previous) >= minimumDot;
            }
            rows[row * jointCount + j] = q;
        }
    }
    return close;
}

}  // namespace

std::unique_ptr<AnimationClip> AnimationClip::Load(const Json& document, DecodeContext& context) {
    if (!document.is_object()) context.Fail("a clip: an object with \"length\" and \"joints\"", document);
    RejectUnknownKeys(document, {"length", "interpolation", "sampleRate", "joints", "events"}, "a clip", context);
    auto clip = std::unique_ptr<AnimationClip>(new AnimationClip());
    clip->_source = context.File();

    const Json& length = Required(document, "length", "the clip's length in seconds", context);
    context.SetField("length");
    // Tested on the float, so a positive number too small for one is refused too; _rowsPerSecond
    // divides by this.
    if (!length.is_number() || !(length.get<float>() > 0.f)) context.Fail("a length in seconds above 0", length);
    clip->_length = length.get<float>();

    Interpolation clipDefault = Interpolation::Linear;
    if (const auto v = document.find("interpolation"); v != document.end()) {
        context.SetField("interpolation");
        clipDefault = ReadInterpolation(*v, context);
    }
    int sampleRate = kDefaultSampleRate;
    if (const auto v = document.find("sampleRate"); v != document.end()) {
        context.SetField("sampleRate");
        if (!v->is_number_integer() || v->get<int>() < 1 || v->get<int>() > kMaxSampleRate) {
            context.Fail("a whole number of samples per second from 1 to 1000", *v);
        }
        sampleRate = v->get<int>();
    }

    context.SetField("");
    const Json& joints = Required(document, "joints", "a list of joints", context);
    context.SetField("joints");
    if (!joints.is_array()) context.Fail("a list of joints", joints);
    std::vector<JointKeys> keys;
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const std::string field = "joints[" + std::to_string(i) + "]";
        keys.push_back(ReadJoint(joints[i], clipDefault, clip->_length, field, context));
        for (std::size_t j = 0; j + 1 < keys.size(); ++j) {
            if (keys[j].path == keys.back().path) {
                context.SetField(field + ".path");
                context.Fail("each joint once (\"" + keys.back().path + "\" is already animated)");
            }
        }
        // Pushed in step with keys, so a joint has the same index here and in every baked row.
        clip->_jointPaths.push_back(keys.back().path);
    }

    if (const auto v = document.find("events"); v != document.end()) {
        clip->_events = ReadEvents(*v, clip->_length, context);
    }
    // Baking concerns the whole clip, so a failure there must not name the last field read.
    context.SetField("");

    // Fast joints need more rows to keep neighbours close for BlendSamples.
    for (int rate = sampleRate;; rate = std::min(rate * 2, kMaxSampleRate)) {
        const float exactRows = clip->_length * static_cast<float>(rate);
        // A 0.5 s clip at 60 gives 30 segments and 31 rows. The 1e-3 keeps a product that rounding
        // left just above 30 from becoming 31, and the minimum of 1 keeps BakeRows from dividing
        // by 0 for a very short clip.
        clip->_segments = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(exactRows - 1e-3f)));
        // Each try fills the table anew. A linear turn of 180 degrees in 0.01 s fails at 60, 120,
        // 240 and 480 and passes at 960, with 18.75 degrees a row; the last try is 1000.
        if (BakeRows(keys, clip->_length, clip->_segments, clip->_rows)) break;
        if (rate == kMaxSampleRate) context.Fail("joints that turn less than 20000 degrees a second");
    }
    clip->_lastRow = static_cast<float>(clip->_segments);
    // Taken from the rounded-up segment count, not the sample rate, so that the last row falls on
    // the clip's end: 0.51 s at 60 gives 31 segments and about 60.8 rows per second.
    clip->_rowsPerSecond = clip->_lastRow / clip->_length;
    return clip;
}

// With 30 segments over 0.5 s, time 0.21 lands at position 12.6: rows 12 and 13, fraction 0.6.
// Times outside the clip are clamped to its ends, not wrapped. The pointers lead into this clip's
// table and last no longer than it does.
AnimationClip::SamplePoint AnimationClip::Locate(float time) const {
    float position = time * _rowsPerSecond;
    position = position < 0.f ? 0.f : (position > _lastRow ? _lastRow : position);
    // Every layer of every animator locates its time each frame: the row goes
    // through signed conversions, one instruction each way where unsigned ones
    // branch. Rows are far fewer than 2^63, so the values are the same.
    std::int64_t row = static_cast<std::int64_t>(position);
    // At the end of that clip position is 30, and row 30 has none after it; row 29 with fraction 1
    // gives the same pose without reading past the table.
    if (static_cast<std::size_t>(row) >= _segments) row = static_cast<std::int64_t>(_segments) - 1;
    const auto first = static_cast<std::size_t>(row);
    const std::size_t stride = _jointPaths.size();
    return {_rows.data() + first * stride, _rows.data() + (first + 1) * stride, position - static_cast<float>(row)};
}

// Locates the time anew on each call; to pose many joints at one time, call Locate once and blend
// from its rows. joint must be below JointCount().
Quaternion AnimationClip::Sample(std::size_t joint, float time) const {
    const SamplePoint point = Locate(time);
    return BlendSamples(point.before[joint], point.after[joint], point.fraction);
}

}  // namespace engine
