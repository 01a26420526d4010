#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Frame times summed in floating point land a hair short of whole steps.
constexpr double kStepSlack = 1e-6;

void PrefetchTransform(const Transform& transform) {
    // Its checks and local values, then its matrix.
    const char* lines = reinterpret_cast<const char*>(&transform);
    for (std::size_t line = 0; line < 3; ++line) __builtin_prefetch(lines + line * 64);
}

// Reading a collider's world placement walks up its parents, a cache miss
// per level once a crowd's scene objects outgrow the cache. The walks of the
// bodies ahead start early and climb one level per body placed, all of them
// at once, so that the misses of many levels overlap instead of queueing.
class ChainPrefetch {
public:
    // How many bodies ahead a walk starts.
    static constexpr std::size_t kAhead = 16;

    // Called once per body placed, with the transform of the body kAhead
    // later, or null when there is none or it will not be placed, and
    // whether to walk up its parents too.
    void Next(const Transform* ahead, bool climbs) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _count; ++i) {
            const Transform* parent = _climbing[i]->Parent();
            if (!parent) continue;
            PrefetchTransform(*parent);
            _climbing[kept++] = parent;
        }
        _count = kept;
        if (!ahead) return;
        PrefetchTransform(*ahead);
        if (climbs && _count < kMaxClimbing) _climbing[_count++] = ahead;
    }

private:
    // A walk as deep as the one ahead would be no use by the time its body comes.
    static constexpr std::size_t kMaxClimbing = 2 * kAhead;

    std::array<const Transform*, kMaxClimbing> _climbing{};
    std::size_t _count = 0;
};

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::RunStage() {
    _accumulator += Time::DeltaTime();
    int steps = 0;
    while (_accumulator + kStepSlack >= Time::kFixedDeltaTime) {
        if (steps == kMaxStepsPerFrame) {
            _accumulator = 0.0;
            break;
        }
        Step();
        _accumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
}

void PhysicsWorld::ResetStage() {
    for (Collider* collider : _colliders) {
        if (collider) collider->_worldIndex = -1;
    }
    _colliders.clear();
    _bodies.clear();
    _placings.clear();
    _reaches.clear();
    _hasHoles = false;
    _layerBodies.fill(0);
    _grid.SetLayerRoom(_layerBodies);
    _layerEdits = GameObject::LayerEdits();
    _nextId = 0;
    _accumulator = 0.0;
    _pairs.Clear();
    _enters.clear();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider._worldIndex >= 0) return;
    collider._id = ++_nextId;
    collider._worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
    Body& body = _bodies.emplace_back();
    body.transform = &collider.GetTransform();
    body.id = collider._id;
    const int layer = collider.GetGameObject().Layer();
    _placings.emplace_back().layer = layer;
    _reaches.emplace_back();
    CopySettings(_bodies.size() - 1, collider);
    if (layer >= 0 && layer < Layers::kMaxLayers) {
        ++_layerBodies[static_cast<std::size_t>(layer)];
        _grid.SetLayerRoom(_layerBodies);
        // Its group, made now rather than in the step it is first placed:
        // a spare (a weapon on a shelf) enters the world while the match
        // loads, and the steps that bring it back find its group ready.
        const std::uint32_t mask = Layers::CollisionMask(layer) & ~collider._excludeLayers;
        if (mask != 0) _grid.PrepareGroup(layer, mask);
    }
}

void PhysicsWorld::CopySettings(std::size_t index, const Collider& collider) {
    Placing& placing = _placings[index];
    placing.local = collider.Shape();
    _bodies[index].trigger = collider._isTrigger;
    placing.excludeLayers = collider._excludeLayers;
    placing.placed = false;
    placing.stale = false;
    NoteReach(index);
}

void PhysicsWorld::NoteReach(std::size_t index) {
    const Placing& placing = _placings[index];
    _reaches[index] = {TakesPart(placing) ? placing.layer : -1, placing.stale ? 0u : placing.excludeLayers};
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider._worldIndex < 0) return;
    // Only a hole for now: a step may be walking these arrays.
    _colliders[static_cast<std::size_t>(collider._worldIndex)] = nullptr;
    collider._worldIndex = -1;
    _hasHoles = true;
}

void PhysicsWorld::NoteSwitched(Collider& collider, bool on) {
    if (collider._worldIndex < 0) return;
    const auto index = static_cast<std::size_t>(collider._worldIndex);
    _placings[index].on = on;
    NoteReach(index);
    if (!on) _bodies[index].switchedOffAt = _stepCount;
}

void PhysicsWorld::NoteChanged(Collider& collider) {
    if (collider._worldIndex < 0) return;
    const auto index = static_cast<std::size_t>(collider._worldIndex);
    _placings[index].stale = true;
    NoteReach(index);
}

bool PhysicsWorld::Overlaps(const Collider& a, const Collider& b) {
    return a.PlacedShape().Overlaps(b.PlacedShape());
}

void PhysicsWorld::Step() {
    ++_stepCount;
    CloseHoles();
    RefreshLayerMasks();
    RefreshLayers();
    PlaceBodies();
    _enters.clear();
    _grid.ForEachCandidatePair([this](std::uint32_t a, std::uint32_t b) { TestPair(a, b); },
                               [this](std::uint32_t a, std::uint32_t b) { PrefetchPair(a, b); });
    _pairs.EndStep([this](const OverlapPairs::Pair& pair, bool overlappedBefore) {
        // Either side switched off since the last step means the pair left
        // then. No callback has run since the pair was found, so the
        // switches are still those of the test.
        if (overlappedBefore &&
            std::max(_bodies[pair.first].switchedOffAt, _bodies[pair.second].switchedOffAt) + 1 < _stepCount)
            return;
        _enters.push_back({pair.key, pair.first, pair.second});
    });
    Report();
}

void PhysicsWorld::CloseHoles() {
    if (!_hasHoles) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        if (!_colliders[i]) continue;
        _colliders[kept] = _colliders[i];
        _bodies[kept] = _bodies[i];
        _placings[kept] = _placings[i];
        _reaches[kept] = _reaches[i];
        _colliders[kept]->_worldIndex = static_cast<int>(kept);
        ++kept;
    }
    _colliders.resize(kept);
    _bodies.resize(kept);
    _placings.resize(kept);
    _reaches.resize(kept);
    _hasHoles = false;
    CountLayerBodies();
}

void PhysicsWorld::RefreshLayerMasks() {
    // The table may change at run time; 32 masks are cheaper than asking per pair.
    for (int layer = 0; layer < Layers::kMaxLayers; ++layer) {
        _layerMasks[static_cast<std::size_t>(layer)] = Layers::CollisionMask(layer);
    }
}

void PhysicsWorld::RefreshLayers() {
    // Layers change rarely (never during a match): any change anywhere has
    // every body read its object's layer again.
    if (_layerEdits == GameObject::LayerEdits()) return;
    _layerEdits = GameObject::LayerEdits();
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        _placings[i].layer = _colliders[i]->GetGameObject().Layer();
        NoteReach(i);
    }
    CountLayerBodies();
}

void PhysicsWorld::CountLayerBodies() {
    _layerBodies.fill(0);
    for (const Placing& placing : _placings) {
        if (placing.layer >= 0 && placing.layer < Layers::kMaxLayers)
            ++_layerBodies[static_cast<std::size_t>(placing.layer)];
    }
    _grid.SetLayerRoom(_layerBodies);
}

void PhysicsWorld::FindPartnerLayers() {
    // Per layer, every layer its bodies on this step may touch.
    std::array<std::uint32_t, 32> touching{};
    for (const Reach& reach : _reaches) {
        if (reach.layer < 0) continue;
        const auto layer = static_cast<std::size_t>(reach.layer);
        touching[layer] |= _layerMasks[layer] & ~reach.excludeLayers;
    }
    _partnerLayers.fill(0);
    for (std::size_t layer = 0; layer < touching.size(); ++layer) {
        for (std::uint32_t touched = touching[layer]; touched != 0; touched &= touched - 1)
            _partnerLayers[static_cast<std::size_t>(std::countr_zero(touched))] |= 1u << layer;
    }
}

bool PhysicsWorld::TakesPart(const Placing& placing) {
    return placing.on && placing.layer >= 0 && placing.layer < Layers::kMaxLayers;
}

std::uint32_t PhysicsWorld::TouchMask(const Placing& placing) const {
    if (!TakesPart(placing)) return 0;
    return _layerMasks[static_cast<std::size_t>(placing.layer)] & ~placing.excludeLayers;
}

bool PhysicsWorld::HasPartners(int layer, std::uint32_t mask) const {
    return (mask & _partnerLayers[static_cast<std::size_t>(layer)]) != 0;
}

void PhysicsWorld::PlaceBodies() {
    _grid.Clear();
    FindPartnerLayers();
    std::size_t batched = 0;
    const std::size_t count = _bodies.size();
    ChainPrefetch chains;
    auto next = [&](std::size_t ahead) {
        if (ahead < count) chains.Next(Placed(ahead), _placings[ahead].climbs);
    };
    for (std::size_t i = 0; i < ChainPrefetch::kAhead; ++i) next(i);
    for (std::size_t i = 0; i < count; ++i) {
        next(i + ChainPrefetch::kAhead);
        Placing& placing = _placings[i];
        if (!placing.on) continue;
        if (placing.stale) CopySettings(i, *_colliders[i]);
        const std::uint32_t mask = TouchMask(placing);
        if (mask == 0) continue;
        const int layer = placing.layer;
        if (!HasPartners(layer, mask)) {
            // Its group is still made when its first body would have made
            // it: the order of the groups orders the pairs.
            _grid.PrepareGroup(layer, mask);
            continue;
        }

        const Transform& transform = *_bodies[i].transform;
        const std::uint64_t version = transform.WorldVersion();
        const Transform* parent = transform.Parent();
        placing.climbs = parent && parent->Parent();
        Batched& entry = _batch[batched++];
        entry.body = static_cast<std::uint32_t>(i);
        entry.layer = layer;
        entry.mask = mask;
        entry.moved = !placing.placed || version != placing.placedVersion;
        if (entry.moved) {
            entry.localToWorld = transform.LocalToWorld();
            placing.placedVersion = version;
            placing.placed = true;
        }
        if (batched == _batch.size()) batched = PlaceBatch(batched);
    }
    PlaceBatch(batched);
}

std::size_t PhysicsWorld::PlaceBatch(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Batched& entry = _batch[i];
        if (entry.moved) _placings[entry.body].local.PlaceInto(entry.localToWorld, _bodies[entry.body].shape);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Batched& entry = _batch[i];
        const WorldShape& shape = _bodies[entry.body].shape;
        _grid.Insert(entry.body, shape.boundsMin.x, shape.boundsMin.z, shape.boundsMax.x, shape.boundsMax.z,
                     entry.layer, entry.mask);
    }
    return 0;
}

const Transform* PhysicsWorld::Placed(std::size_t body) const {
    const Placing& placing = _placings[body];
    const std::uint32_t mask = TouchMask(placing);
    return mask != 0 && HasPartners(placing.layer, mask) ? _bodies[body].transform : nullptr;
}

void PhysicsWorld::PrefetchPair(std::uint32_t a, std::uint32_t b) const {
    static_assert(sizeof(Body) == 128);
    for (const std::uint32_t body : {a, b}) {
        const char* lines = reinterpret_cast<const char*>(&_bodies[body]);
        __builtin_prefetch(lines);
        __builtin_prefetch(lines + 64);
    }
}

void PhysicsWorld::TestPair(std::uint32_t a, std::uint32_t b) {
    const Body& first = _bodies[a];
    const Body& second = _bodies[b];
    if (first.transform == second.transform || !(first.trigger || second.trigger)) return;
    if (!first.shape.BoundsOverlap(second.shape) || !first.shape.Overlaps(second.shape)) return;
    const std::uint64_t key = OverlapPairs::Key(first.id, second.id);
    if (first.id < second.id) {
        _pairs.Add({key, a, b});
    } else {
        _pairs.Add({key, b, a});
    }
}

bool PhysicsWorld::StillIn(std::uint32_t body) const {
    return _colliders[body] && _placings[body].on;
}

void PhysicsWorld::Report() {
    // A dense match's enters reach colliders, objects and components all
    // over memory. Those of the enters ahead are asked for in stages, each
    // stage reading only what the one before asked for, a few enters
    // earlier: a callback may switch off or destroy anything, so every stage
    // looks again at what is still in the world.
    constexpr std::size_t kStages = 4;
    constexpr std::size_t kEntersPerStage = 2;
    const std::size_t count = _enters.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t stage = 0; stage < kStages; ++stage) {
            const std::size_t ahead = i + (kStages - stage) * kEntersPerStage;
            if (ahead < count) PrefetchEnter(_enters[ahead], static_cast<EnterStage>(stage));
        }
        const Enter& enter = _enters[i];
        if (Notify(enter.first, enter.second)) Notify(enter.second, enter.first);
    }
}

void PhysicsWorld::PrefetchEnter(const Enter& enter, EnterStage stage) const {
    for (const std::uint32_t body : {enter.first, enter.second}) {
        const Collider* collider = _colliders[body];
        if (!collider) continue;
        switch (stage) {
            case EnterStage::Collider:
                __builtin_prefetch(collider);
                break;
            case EnterStage::Object:
                __builtin_prefetch(&collider->GetGameObject().Components());
                break;
            case EnterStage::ComponentList:
                __builtin_prefetch(collider->GetGameObject().Components().data());
                break;
            case EnterStage::Components:
                for (const auto& component : collider->GetGameObject().Components())
                    __builtin_prefetch(component.get());
                break;
        }
    }
}

bool PhysicsWorld::Notify(std::uint32_t self, std::uint32_t other) {
    if (!StillIn(self) || !StillIn(other)) return false;
    const GameObject& object = _colliders[self]->GetGameObject();
    // Components added by a callback wait for the next pair.
    const std::size_t count = object.Components().size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback may switch off or destroy either side, or add components.
        if (!StillIn(self) || !StillIn(other)) return false;
        Component* component = object.Components()[i].get();
        if (component->IsDestroyed()) continue;
        Collider& otherCollider = *_colliders[other];
        Guarded("OnTriggerEnter", [component, &otherCollider] { component->OnTriggerEnter(otherCollider); });
    }
    return true;
}

}  // namespace engine
