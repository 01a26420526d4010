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
    // Joints are bound before the parameters are reset, because ResetParameters ends by computing
    // speeds for the new layers. BindJoints also rebuilds the layer states, which puts every clip
    // back at time 0.
    BindJoints();
    ResetParameters();
    // Before Start has run the handlers are left unbound here; Start binds them for whichever
    // controller is set by then.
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
    // A handler that switches the animator off and straight on again still leaves a different
    // epoch, so the pass in progress ends either way.
    ++_epoch;
    AnimationSystem::Get().Remove(*this);
}

void Animator::ResetParameters() {
    // Values are stored in the controller's parameter order, since FindParameter and each layer's
    // speedParameter are indices into that order.
    _parameters.clear();
    if (_controller) {
        for (const auto& parameter : _controller->Parameters()) _parameters.push_back(parameter.defaultValue);
    }
    UpdateLayerSpeeds();
}

const AnimationClip& Animator::LayerClip(std::size_t layer) const { return *_controller->Layers()[layer].clip; }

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
    Transform* const joint = _joints[index];
    return joint && JointAlive(index) ? joint : nullptr;
}

bool Animator::JointAlive(std::size_t index) const {
    const JointId& id = _jointIds[index];
    return ObjectTable::IsAlive(id.slot, id.generation);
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

// An unknown id reads as 0 without a warning, unlike in SetFloat.
float Animator::GetFloat(int id) const {
    const int index = FindParameter(id);
    return index < 0 ? 0.f : _parameters[static_cast<std::size_t>(index)];
}

namespace {
void PrefetchBytes(const void* start, std::size_t bytes) {
    const char* p = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(p + offset);
    // The start need not lie on a 64-byte boundary, so the last byte can fall in a block the loop
    // missed. For 100 bytes starting 60 into a block, the loop touches positions 60 and 124, while
    // the last byte, at 159, is in a third block.
    if (bytes > 0) __builtin_prefetch(p + bytes - 1);
}
}  // namespace

void Animator::PrefetchSelf() const {
    __builtin_prefetch(this);
    __builtin_prefetch(reinterpret_cast<const char*>(&_joints + 1) - 1);
}

void Animator::PrefetchState() const {
    PrefetchBytes(_layers.data(), _layers.size() * sizeof(LayerState));
    PrefetchBytes(_joints.data(), _joints.size() * sizeof(Transform*));
    __builtin_prefetch(&GetGameObject().GetTransform().TreeVersion());  // read by the pose
}

void Animator::PrefetchJoints() const {
    // A prefetch never faults, so a destroyed joint's stale address is harmless here.
    for (const Transform* joint : _joints) {
        // The rotation is written, and the change stamp on the same line.
        if (joint) __builtin_prefetch(&joint->LocalRotation(), 1);
    }
}

void Animator::BindJoints() {
    _layers.clear();
    _joints.clear();
    _jointIds.clear();
    _jointsCheckedAt = 0;
    if (!_controller) return;
    // Sized once: blocks of every size on the way would be left to the next
    // objects made, among a crowd's hot components.
    std::size_t joints = 0;
    for (const AnimatorController::Layer& layer : _controller->Layers()) joints += layer.posedJoints.size();
    _layers.reserve(_controller->Layers().size());
    _joints.reserve(joints);
    _jointIds.reserve(joints);
    for (const AnimatorController::Layer& layer : _controller->Layers()) {
        _layers.emplace_back().Aim(*layer.clip);
        for (const std::uint32_t clipJoint : layer.posedJoints) {
            const std::string& path = layer.clip->JointPath(clipJoint);
            Transform* joint = GetTransform().Find(path);
            if (!joint) {
                ErrorReport::Error(layer.clip->Source() + ": joint '" + path + "' is not a child path of '" +
                                   GetGameObject().Name() + "' (played by " + _controller->Source() + ")");
            }
            _joints.push_back(joint);
            _jointIds.push_back({joint ? joint->Slot() : 0, joint ? joint->Generation() : 0});
        }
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
    for (std::size_t l = 0; l < _layers.size(); ++l) ranges += LayerClip(l).Events().size() + 1;
    _eventRanges.clear();
    _eventRanges.reserve(ranges);
    bindings.clear();
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        for (const AnimationClip::Event& event : LayerClip(l).Events()) {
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
        LayerState& layer = _layers[l];
        const float seconds = deltaTime * layer.effectiveSpeed;
        // Clips play forward only; a negative, NaN or endless speed holds the layer.
        if (!(seconds > 0.f) || !std::isfinite(seconds)) continue;
        if (const float end = layer.time + seconds; end < layer.quietUntil) {
            layer.time = end;
        } else if (!AdvanceLayer(l, seconds, epoch)) {
            return;
        }
    }
    WritePose();
}

bool Animator::AdvanceLayer(std::size_t index, float seconds, std::uint32_t epoch) {
    // No handler can move _layers without moving the epoch, so the reference holds.
    LayerState& layer = _layers[index];
    const AnimationClip& clip = LayerClip(index);
    const float length = clip.Length();
    const auto& events = clip.Events();
    const auto eventCount = static_cast<std::uint32_t>(events.size());
    float remaining = seconds;
    for (int cycle = 0;; ++cycle) {
        const float end = layer.time + remaining;
        const bool wraps = end >= length;
        while (layer.nextEvent < eventCount && (wraps || events[layer.nextEvent].time < end)) {
            const std::uint32_t event = layer.nextEvent++;
            layer.time = events[event].time;  // handlers see the time of their event
            layer.Aim(clip);
            if (!RaiseEvent(index, event, epoch)) return false;
        }
        if (!wraps) {
            layer.time = end;
            return true;
        }
        remaining = end - length;
        layer.time = 0.f;
        layer.nextEvent = 0;
        layer.Aim(clip);
        if (cycle + 1 == kMaxCyclesPerFrame) {
            layer.time = std::fmod(remaining, length);
            while (layer.nextEvent < eventCount && events[layer.nextEvent].time < layer.time) ++layer.nextEvent;
            layer.Aim(clip);
            return true;
        }
    }
}

void Animator::LayerState::Aim(const AnimationClip& clip) {
    const auto& events = clip.Events();
    quietUntil = nextEvent < events.size() ? events[nextEvent].time : clip.Length();
}

std::uint32_t Animator::EventBase(std::size_t layer) const {
    std::size_t base = 0;
    for (std::size_t l = 0; l < layer; ++l) base += LayerClip(l).Events().size() + 1;
    return static_cast<std::uint32_t>(base);
}

bool Animator::RaiseEvent(std::size_t layer, std::uint32_t event, std::uint32_t epoch) {
    const std::uint32_t base = EventBase(layer);
    const std::uint32_t begin = _eventRanges[base + event];
    const std::uint32_t end = _eventRanges[base + event + 1];
    const std::string& name = LayerClip(layer).Events()[event].name;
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
    // bound and below, and the version stands, every joint is alive. One moved
    // out from below can die unseen, and is looked up each frame for as long
    // as it lives; so is every joint of a rig that lacks one.
    const Transform& own = GetGameObject().GetTransform();
    const std::uint64_t version = own.TreeVersion();
    if (version == _jointsCheckedAt) return true;
    bool allBelow = true;
    for (std::size_t index = 0; index < _joints.size(); ++index) {
        Transform*& joint = _joints[index];
        if (joint && !JointAlive(index)) joint = nullptr;
        allBelow = allBelow && joint && joint->IsChildOf(own);
    }
    _jointsCheckedAt = allBelow ? version : 0;
    return allBelow;
}

template <bool kCheckEachJoint>
void Animator::PoseJoints() {
    // Read once: the liveness look-up below is a call, after which the list's
    // storage would be read again for every joint. Held here, the loop for
    // joints known alive makes no call and keeps the change stamp in a register.
    Transform* const* const joints = _joints.data();
    const auto& layers = _controller->Layers();
    std::size_t index = 0;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const AnimatorController::Layer& layer = layers[l];
        const std::uint32_t* const clipJoints = layer.posedJoints.data();
        const std::size_t count = layer.posedJoints.size();
        if (count == 0) continue;
        const AnimationClip::SamplePoint point = layer.clip->Locate(_layers[l].time);
        for (std::size_t k = 0; k < count; ++k, ++index) {
            Transform* const joint = joints[index];
            if (kCheckEachJoint && !(joint && JointAlive(index))) continue;
            const std::uint32_t clipJoint = clipJoints[k];
            joint->SetLocalRotation(BlendSamples(point.before[clipJoint], point.after[clipJoint], point.fraction));
        }
    }
}

void Animator::WritePose() {
    if (JointsKnownAlive()) {
        PoseJoints<false>();
    } else {
        PoseJoints<true>();
    }
}

}  // namespace engine
