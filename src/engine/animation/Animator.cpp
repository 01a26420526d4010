#include "engine/animation/Animator.h"

#include <cmath>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// A runaway speed (a bug elsewhere) must not stall the frame: past this many
// cycles in one frame, the rest are skipped along with their events.
constexpr int kMaxCyclesPerFrame = 256;

// A component of an animator's object and every handler it answers.
struct EventAnswerer {
    Component* component;
    const std::vector<const AnimationEvents::Handler*>* handlers;
};
}  // namespace

void Animator::DescribeFields(Fields<Animator>& fields) { fields.Add("controller", &Animator::_controller); }

void Animator::SetController(const AnimatorController* controller) {
    _controller = controller;
    ++_epoch;
    BindJoints();
    ResetParameters();
    if (_handlersBound) BindHandlers();
}

void Animator::Awake() {
    BindJoints();
    ResetParameters();
}

void Animator::Start() { BindHandlers(); }

void Animator::OnEnable() {
    ResetParameters();
    AnimationSystem::Get().Add(*this);
}

void Animator::OnDisable() {
    ++_epoch;
    AnimationSystem::Get().Remove(*this);
}

void Animator::ResetParameters() {
    _parameters.clear();
    if (_controller) {
        for (const auto& parameter : _controller->Parameters()) _parameters.push_back(parameter.defaultValue);
    }
    UpdateLayerSpeeds();
}

void Animator::UpdateLayerSpeeds() {
    // The layers are bound from the controller, one state for each of its layers.
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const AnimatorController::Layer& layer = _controller->Layers()[l];
        const float parameter =
            layer.speedParameter >= 0 ? _parameters[static_cast<std::size_t>(layer.speedParameter)] : 1.f;
        _layers[l].effectiveSpeed = layer.speed * parameter;
    }
}

Transform* Animator::Joint(std::size_t index) const {
    const BoundJoint& joint = _joints[index];
    return joint.transform && ObjectTable::IsAlive(joint.slot, joint.generation) ? joint.transform : nullptr;
}

int Animator::FindParameter(int id) const {
    if (!_controller) return -1;
    const auto& parameters = _controller->Parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void Animator::SetFloat(int id, float value) {
    if (!_controller) return;
    const int index = FindParameter(id);
    if (index < 0) {
        ErrorReport::Warning("Animator on '" + GetGameObject().Name() + "': " + _controller->Source() +
                             " has no parameter with id " + std::to_string(id));
        return;
    }
    _parameters[static_cast<std::size_t>(index)] = value;
    UpdateLayerSpeeds();
}

float Animator::GetFloat(int id) const {
    const int index = FindParameter(id);
    return index < 0 ? 0.f : _parameters[static_cast<std::size_t>(index)];
}

namespace {
void PrefetchBytes(const void* start, std::size_t bytes) {
    const char* p = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
    if (bytes > 0) __builtin_prefetch(p + bytes - 1);
}
}  // namespace

void Animator::PrefetchSelf() const {
    __builtin_prefetch(this);
    __builtin_prefetch(reinterpret_cast<const char*>(&_joints + 1) - 1);
}

void Animator::PrefetchState() const {
    PrefetchBytes(_layers.data(), _layers.size() * sizeof(LayerState));
    PrefetchBytes(_joints.data(), _joints.size() * sizeof(BoundJoint));
    __builtin_prefetch(&GetGameObject().GetTransform().TreeVersion());  // read by the pose
}

void Animator::PrefetchJoints() const {
    // A prefetch never faults, so a destroyed joint's stale address is harmless here.
    for (const BoundJoint& joint : _joints) {
        // The rotation is written, and the change stamp on the same line.
        if (const Transform* transform = joint.transform) __builtin_prefetch(&transform->LocalRotation(), 1);
    }
}

void Animator::BindJoints() {
    _layers.clear();
    _joints.clear();
    _jointsCheckedAt = 0;
    if (!_controller) return;
    const auto& layers = _controller->Layers();
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimationClip& clip = *layers[l].clip;
        LayerState state{&clip};
        state.firstJoint = static_cast<std::uint32_t>(_joints.size());
        for (std::size_t c = 0; c < clip.JointCount(); ++c) {
            const std::string& path = clip.JointPath(c);
            bool overridden = false;
            for (std::size_t later = l + 1; later < layers.size() && !overridden; ++later) {
                const AnimationClip& other = *layers[later].clip;
                for (std::size_t o = 0; o < other.JointCount() && !overridden; ++o) overridden = other.JointPath(o) == path;
            }
            if (overridden) continue;
            Transform* joint = GetTransform().Find(path);
            if (!joint) {
                ErrorReport::Error(clip.Source() + ": joint '" + path + "' is not a child path of '" +
                                   GetGameObject().Name() + "' (played by " + _controller->Source() + ")");
            }
            _joints.push_back({joint, joint ? joint->Slot() : 0, joint ? joint->Generation() : 0,
                               static_cast<std::uint32_t>(c)});
        }
        state.endJoint = static_cast<std::uint32_t>(_joints.size());
        _layers.push_back(state);
    }
}

void Animator::BindHandlers() {
    _handlersBound = true;
    // A crowd binds thousands of animators in one frame: the scratch lists
    // live on, and only the few components that answer any event are walked.
    static std::vector<EventAnswerer> answerers;
    static std::vector<EventBinding> bindings;
    answerers.clear();
    for (const auto& component : GetGameObject().Components()) {
        if (component->IsDestroyed()) continue;
        const auto& handlers = AnimationEvents::HandlersOf(*component);
        if (!handlers.empty()) answerers.push_back({component.get(), &handlers});
    }
    std::size_t ranges = 0;
    for (const LayerState& layer : _layers) ranges += layer.clip->Events().size() + 1;
    _eventRanges.clear();
    _eventRanges.reserve(ranges);
    bindings.clear();
    for (LayerState& layer : _layers) {
        layer.eventBase = static_cast<std::uint32_t>(_eventRanges.size());
        for (const AnimationClip::Event& event : layer.clip->Events()) {
            _eventRanges.push_back(static_cast<std::uint32_t>(bindings.size()));
            for (const EventAnswerer& answerer : answerers) {
                for (const auto* handler : *answerer.handlers) {
                    if (handler->eventName == event.name) bindings.push_back({answerer.component, handler});
                }
            }
        }
        _eventRanges.push_back(static_cast<std::uint32_t>(bindings.size()));
    }
    _bindings.assign(bindings.begin(), bindings.end());
}

void Animator::Advance(float deltaTime) {
    const std::uint32_t epoch = _epoch;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const float seconds = deltaTime * _layers[l].effectiveSpeed;
        // Clips play forward only; a negative, NaN or endless speed holds the layer.
        if (!(seconds > 0.f) || !std::isfinite(seconds)) continue;
        if (!AdvanceLayer(l, seconds, epoch)) return;
    }
    WritePose();
}

bool Animator::AdvanceLayer(std::size_t index, float seconds, std::uint32_t epoch) {
    // No handler can move _layers without moving the epoch, so the reference holds.
    LayerState& layer = _layers[index];
    const float length = layer.clip->Length();
    const auto& events = layer.clip->Events();
    const auto eventCount = static_cast<std::uint32_t>(events.size());
    float remaining = seconds;
    for (int cycle = 0;; ++cycle) {
        const float end = layer.time + remaining;
        const bool wraps = end >= length;
        while (layer.nextEvent < eventCount && (wraps || events[layer.nextEvent].time < end)) {
            const std::uint32_t event = layer.nextEvent++;
            layer.time = events[event].time;  // handlers see the time of their event
            if (!RaiseEvent(layer, event, epoch)) return false;
        }
        if (!wraps) {
            layer.time = end;
            return true;
        }
        remaining = end - length;
        layer.time = 0.f;
        layer.nextEvent = 0;
        if (cycle + 1 == kMaxCyclesPerFrame) {
            layer.time = std::fmod(remaining, length);
            while (layer.nextEvent < eventCount && events[layer.nextEvent].time < layer.time) ++layer.nextEvent;
            return true;
        }
    }
}

bool Animator::RaiseEvent(const LayerState& layer, std::uint32_t event, std::uint32_t epoch) {
    const std::uint32_t begin = _eventRanges[layer.eventBase + event];
    const std::uint32_t end = _eventRanges[layer.eventBase + event + 1];
    const std::string& name = layer.clip->Events()[event].name;
    for (std::uint32_t b = begin; b < end; ++b) {
        const EventBinding binding = _bindings[b];
        if (!binding.component->Enabled()) continue;
        Guarded(name, [&binding] { binding.handler->invoke(*binding.component); });
        if (_epoch != epoch) return false;
    }
    return true;
}

bool Animator::JointsKnownAlive() {
    // A joint dies only by being destroyed, which detaches it: below this
    // object, that moves this object's tree version. So while every joint is
    // below and the version stands, every joint is alive. One moved out from
    // below can die unseen, and is looked up each frame for as long as it lives.
    const Transform& own = GetGameObject().GetTransform();
    const std::uint64_t version = own.TreeVersion();
    if (version == _jointsCheckedAt) return true;
    bool allBelow = true;
    for (BoundJoint& joint : _joints) {
        if (!joint.transform) continue;
        if (!ObjectTable::IsAlive(joint.slot, joint.generation)) {
            joint.transform = nullptr;
        } else {
            allBelow = allBelow && joint.transform->IsChildOf(own);
        }
    }
    _jointsCheckedAt = allBelow ? version : 0;
    return allBelow;
}

void Animator::WritePose() {
    const bool alive = JointsKnownAlive();
    // Read once: the liveness look-up below is a call, after which the list's
    // storage would be read again for every joint. Held here, the loop for
    // joints known alive makes no call and keeps the change stamp in a register.
    const BoundJoint* const joints = _joints.data();
    for (const LayerState& layer : _layers) {
        if (layer.firstJoint == layer.endJoint) continue;
        const AnimationClip::SamplePoint point = layer.clip->Locate(layer.time);
        const BoundJoint* const end = joints + layer.endJoint;
        for (const BoundJoint* joint = joints + layer.firstJoint; joint != end; ++joint) {
            if (!joint->transform || !(alive || ObjectTable::IsAlive(joint->slot, joint->generation))) continue;
            joint->transform->SetLocalRotation(
                BlendSamples(point.before[joint->clipJoint], point.after[joint->clipJoint], point.fraction));
        }
    }
}

}  // namespace engine
