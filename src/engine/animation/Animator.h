#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PooledAllocator.h"

namespace engine {

template <class T>
class Fields;
class AnimationClip;
class AnimatorController;

// Plays an AnimatorController on the joints below its object.
// Designer field: "controller", the controller's resource path.
//
// When it wakes it binds every joint its clips name, by child path, once;
// when it starts it looks up which components of its own object handle its
// clips' events (see AnimationEvents). Components added after that are not
// seen. The AnimationSystem then advances it every frame and writes the
// joints' local rotations.
//
// Switched off (the component, or its object), it freezes: no time passes,
// no event fires, the joints keep their pose. Switched on again it goes on
// from the time it froze at, with every parameter back to the controller's
// default value (whoever owns the animator writes its parameters again).
//
// Events of one layer fire in time order, once for every pass of their time,
// even when one frame runs through several cycles; layers raise theirs in
// layer order. A handler may switch the animator off, deactivate or destroy
// its object: the animator stops at once and touches nothing more that frame.
class Animator final : public Component {
public:
    static void DescribeFields(Fields<Animator>& fields);

    // A stable 32-bit hash (FNV-1a) of a parameter name; compute ids once.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    const AnimatorController* Controller() const { return _controller; }
    // Plays another controller from its beginning, binding joints (and, once
    // started, event handlers) again.
    void SetController(const AnimatorController* controller);

    // Unknown ids are reported as warnings and otherwise ignored.
    void SetFloat(int id, float value);
    float GetFloat(int id) const;

    // The joints this animator drives, in a fixed order; their local rotations
    // are the current pose. Null where a joint was missing or has been destroyed.
    std::size_t JointCount() const { return _joints.size(); }
    Transform* Joint(std::size_t index) const;
    // Seconds into the layer's clip, in [0, length).
    float LayerTime(std::size_t layer) const { return _layers[layer].time; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    // The layer's clip, speed, parameter and posed joints stay in the
    // controller, shared by every animator that plays it: the states of four
    // layers fill one line, read every frame.
    struct LayerState {
        float effectiveSpeed = 0.f;  // the layer's speed x its parameter, kept up to date by SetFloat
        float time = 0.f;
        std::uint32_t nextEvent = 0;  // first event at or after `time`
        // The time of that event, or the clip's length when none is left: a
        // frame that ends short of it passes no event and no end of a cycle,
        // which most frames tell from this line alone.
        float quietUntil = 0.f;
        void Aim(const AnimationClip& clip);
    };
    // A joint's transform is held like a Ref, but its pointer is kept apart
    // from its liveness, which only a change below the animator's object makes
    // anyone look up: the stage prefetches and reads the pointers alone.
    struct JointId {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct EventBinding {
        Component* component;
        const AnimationEvents::Handler* handler;
    };

    // Cache warming for the stage, a few animators ahead of the one it works on:
    // first the lines of this object that it reads, then its own per-frame
    // blocks, then its joints' transforms.
    void PrefetchSelf() const;
    void PrefetchState() const;
    void PrefetchJoints() const;

    // Only while the animator has layers, which come from its controller.
    const AnimationClip& LayerClip(std::size_t layer) const;
    bool JointAlive(std::size_t index) const;
    void BindJoints();
    void BindHandlers();
    void ResetParameters();
    void UpdateLayerSpeeds();
    // Called by the AnimationSystem once per frame while active and started.
    void Advance(float deltaTime);
    // False when a handler switched the animator off or rebound it.
    bool AdvanceLayer(std::size_t layer, float seconds, std::uint32_t epoch);
    bool RaiseEvent(std::size_t layer, std::uint32_t event, std::uint32_t epoch);
    // The layer's first entry in _eventRanges.
    std::uint32_t EventBase(std::size_t layer) const;
    void WritePose();
    // True when every joint is bound and none can have died since the last
    // pose, so that none needs checking; the check that proves it drops the
    // dead ones.
    bool JointsKnownAlive();
    template <bool kCheckEachJoint>
    void PoseJoints();
    int FindParameter(int id) const;

    // What the stage reads of every animator each frame comes first, so that
    // with the component's own fields it fills the object's first two lines
    // (components start on a line); the rest is read when the animator is
    // set up or an event fires.
    // The tree version of this object when every joint was last found alive
    // and below it; 0 while that is not known.
    std::uint64_t _jointsCheckedAt = 0;
    // Moves on whenever the animator is switched off or rebound, so a frame in
    // progress can tell that it must stop.
    std::uint32_t _epoch = 0;
    bool _handlersBound = false;
    const AnimatorController* _controller = nullptr;
    PooledVector<LayerState> _layers;  // one for each of the controller's layers
    // The joints of every layer's posed list, one layer after the other.
    PooledVector<Transform*> _joints;  // the last of the stage's fields

    int _systemIndex = -1;
    // Beside _joints, off the pooled blocks: a crowd's hot components share
    // their size classes, and these are read only after a change below.
    std::vector<JointId> _jointIds;
    PooledVector<float> _parameters;
    PooledVector<EventBinding> _bindings;
    PooledVector<std::uint32_t> _eventRanges;  // per layer: one start per event, then the end
};

}  // namespace engine
