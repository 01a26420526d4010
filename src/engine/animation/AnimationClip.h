#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DecodeContext.h"
#include "engine/core/Lanes.h"
#include "engine/core/Math.h"

namespace engine {

// A looping joint animation, loaded by resource path. File form:
//   {
//     "length": 0.5,                 // seconds, > 0
//     "interpolation": "smooth",     // default for every joint: "linear" (default) or "smooth"
//     "sampleRate": 60,              // optional: baked samples per second (1..1000); raised
//                                    // as needed so that no joint turns over 20 degrees a sample
//     "joints": [
//       { "path": "Hips/Spine/ArmR", // child path from the animator's object
//         "interpolation": "linear", // optional, overrides the clip's
//         "keys": [[0, 0, 0, -60], [0.25, 0, 0, 45], {"time": 0.5, "rotation": [0, 0, -60]}] }
//     ],
//     "events": [ { "time": 0.2, "name": "OnHitBoxAniEvent" } ]
//   }
// A key is [time, x, y, z] or {"time": t, "rotation": [x, y, z]}: the joint's
// local rotation as Euler angles in degrees, key times increasing from 0 to
// the length. The angles themselves are interpolated, so 0 -> 360 is one full
// turn. "smooth" passes through the keys with Catmull-Rom slopes; the slope
// at an end key is flat, unless the joint's first key is at 0 and its last,
// equal to it, at the length: then the loop is seamless and the slopes wrap.
// Before the first key and after the last a joint holds that key's pose.
//
// An event at time t (0 <= t < length) fires each time the playhead passes t
// going forward; an event at 0 fires as every cycle begins, the first included.
//
// Loading bakes every joint into a fixed-rate table of quaternions, so that
// playing a clip is two table reads and a normalised blend per joint.
class AnimationClip {
public:
    struct Event {
        float time;
        std::string name;
    };

    static std::unique_ptr<AnimationClip> Load(const Json& document, DecodeContext& context);

    // The file the clip came from, for errors that concern its content.
    const std::string& Source() const { return _source; }
    float Length() const { return _length; }
    std::size_t JointCount() const { return _jointPaths.size(); }
    const std::string& JointPath(std::size_t joint) const { return _jointPaths[joint]; }
    // In time order; events of equal time in file order.
    const std::vector<Event>& Events() const { return _events; }

    // Where a time in [0, length) falls in the baked table.
    struct SamplePoint {
        const Quaternion* before;  // the row of every joint at the sample at or before the time
        const Quaternion* after;   // the next row
        float fraction;            // 0..1 between them
    };
    SamplePoint Locate(float time) const;
    Quaternion Sample(std::size_t joint, float time) const;

    // The most a joint turns between two baked samples.
    static constexpr float kMaxRowAngle = 20.f;

private:
    AnimationClip() = default;

    std::string _source;
    float _length = 0.f;
    float _rowsPerSecond = 0.f;
    std::size_t _segments = 0;                 // rows - 1
    float _lastRow = 0.f;                      // _segments as a float, for Locate's clamp
    std::vector<std::string> _jointPaths;
    std::vector<Quaternion> _rows;             // (_segments + 1) rows of JointCount() rotations
    std::vector<Event> _events;
};

// Blend of two baked samples. Baking keeps neighbouring rows in the same
// hemisphere and less than kMaxRowAngle apart, so no sign check is needed and
// the blend is so close to unit length that two Newton steps from 1 normalise
// it to float precision, without a square root or a division.
//
// Every joint of every fighter goes through here each frame, so the blend
// goes four lanes wide, the length and its Newton steps too. Each lane does
// the float operations of the scalar nlerp, and the length sums glm's way for
// quaternions, (w w + x x) + (y y + z z): every lane holds the same sums, only
// the two terms of some swapped, which a float sum does not mind. A pose is
// thus the same to the last bit on every build.
inline Quaternion BlendSamples(const Quaternion& a, const Quaternion& b, float fraction) {
    static_assert(sizeof(Quaternion) == sizeof(Lanes));
    Lanes from;  // x, y, z, w as a Quaternion holds them
    Lanes to;
    std::memcpy(&from, &a, sizeof from);
    std::memcpy(&to, &b, sizeof to);
    const Lanes mixed = from + (to - from) * fraction;
    const Lanes squares = mixed * mixed;
    const Lanes pairs = squares + __builtin_shufflevector(squares, squares, 3, 2, 1, 0);  // x x + w w, y y + z z
    const Lanes d = pairs + __builtin_shufflevector(pairs, pairs, 1, 0, 3, 2);
    Lanes inverse = 1.5f - 0.5f * d;
    inverse *= 1.5f - 0.5f * d * inverse * inverse;
    const Lanes unit = mixed * inverse;
    Quaternion result;
    std::memcpy(&result, &unit, sizeof result);
    return result;
}

}  // namespace engine
