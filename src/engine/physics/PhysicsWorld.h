#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/OverlapPairs.h"
#include "engine/physics/TriggerGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider;
class Transform;

// Stage 2 of a frame: the trigger world. It runs fixed steps of
// Time::kFixedDeltaTime as the frame clock allows. Each step places every
// collider that is on, finds the pairs that overlap and calls
// OnTriggerEnter on both objects of every pair that did not overlap in the
// step before. A collider that was switched off, or whose object was, has
// left all its pairs, so switching it on again reports every overlap anew.
class PhysicsWorld final : public FrameStage {
public:
    // A stalled frame runs at most this many steps and drops the rest.
    static constexpr int kMaxStepsPerFrame = 4;

    static PhysicsWorld& Get();

    void RunStage() override;
    void ResetStage() override;
    // One step now, whatever the clock says.
    void Step();

    // Whether two colliders overlap where their objects stand now, whatever
    // their layers and switches say.
    static bool Overlaps(const Collider& a, const Collider& b);

private:
    // A registered collider as the steps see it: the world's own copy of what
    // a step needs, kept in dense arrays and brought up to date when the
    // collider changes, so that a step reads nothing of the colliders and
    // their objects but the transforms of those that may have moved. What
    // the test of a pair reads lies in one array, two lines a body, and what
    // only the placing reads in another: pairs are tested in no order that
    // memory likes, and a crowd's bodies would not fit the cache otherwise.
    struct alignas(64) Body {
        WorldShape shape;  // placed where the transform stood at Placing::placedVersion
        const Transform* transform = nullptr;
        std::uint64_t switchedOffAt = 0;  // the step count when last switched off
        std::uint32_t id = 0;
        bool trigger = true;
    };
    struct Placing {
        ColliderShape local;
        std::uint64_t placedVersion = 0;
        std::uint32_t excludeLayers = 0;
        int layer = 0;
        bool on = false;  // active and enabled
        bool placed = false;
        bool stale = true;  // the collider's settings changed since they were copied
        // Whether it hung two levels or more below a root when last placed,
        // and so is worth a walk up its parents ahead of time. A root needs
        // none, and a root's child is most often on an object whose root
        // collider was placed just before it. Only a hint for prefetching.
        bool climbs = true;
    };
    // A body the step places, met in the walk over all bodies: with its
    // world matrix if it moved since it was last placed.
    struct Batched {
        Matrix4 localToWorld;
        std::uint32_t body;
        int layer;
        std::uint32_t mask;
        bool moved;
    };
    // What the search for partner layers reads of a placing, kept dense so
    // that it reads a crowd's bodies in a few lines.
    struct Reach {
        int layer = -1;                 // -1 while off or outside the layer table
        std::uint32_t excludeLayers = 0;  // none while the settings are stale: it may only find more
    };
    struct Enter {
        std::uint64_t key;
        std::uint32_t first;  // body with the lower collider id
        std::uint32_t second;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void NoteSwitched(Collider& collider, bool on);
    void NoteChanged(Collider& collider);

    void CloseHoles();
    void RefreshLayerMasks();
    void RefreshLayers();
    void CountLayerBodies();
    void CopySettings(std::size_t index, const Collider& collider);
    // Brings the body's reach in line with its placing, after any change of it.
    void NoteReach(std::size_t index);
    // Finds, per layer, the layers whose bodies on this step may touch it.
    void FindPartnerLayers();
    // Whether a body of this placing takes part in the step: on, and inside
    // the layer table.
    static bool TakesPart(const Placing& placing);
    // The layers a body of this placing may touch; none when it takes no part.
    std::uint32_t TouchMask(const Placing& placing) const;
    // Whether a body on this step may touch one of a body of this layer and mask.
    bool HasPartners(int layer, std::uint32_t mask) const;
    void PlaceBodies();
    // Places the first `count` bodies of the batch that moved and puts all of
    // them in the grid; returns how many are left in the batch: none.
    std::size_t PlaceBatch(std::size_t count);
    // The body's transform if the step will place it, else null.
    const Transform* Placed(std::size_t body) const;
    void PrefetchPair(std::uint32_t a, std::uint32_t b) const;
    void TestPair(std::uint32_t a, std::uint32_t b);
    void Report();
    // What of an enter ahead is asked for, in the order asked.
    enum class EnterStage { Collider, Object, ComponentList, Components };
    void PrefetchEnter(const Enter& enter, EnterStage stage) const;
    // False once either collider of the pair is no longer in the world.
    bool Notify(std::uint32_t self, std::uint32_t other);
    bool StillIn(std::uint32_t body) const;

    std::vector<Collider*> _colliders;  // null where one left during a step
    std::vector<Body> _bodies;          // parallel to _colliders
    std::vector<Placing> _placings;     // parallel to _colliders
    std::vector<Reach> _reaches;        // parallel to _colliders
    bool _hasHoles = false;
    std::uint32_t _nextId = 0;
    std::uint64_t _stepCount = 0;
    double _accumulator = 0.0;
    std::array<std::uint32_t, 32> _layerMasks{};
    // Per layer, the layers with a body on this step that may touch it. A
    // body that may touch none of them is left unplaced: a crowd's mouths
    // wait for meat or a weapon lying loose, which most steps have none of,
    // and placing them walks the longest chains of a fighter.
    std::array<std::uint32_t, 32> _partnerLayers{};
    std::uint64_t _layerEdits = 0;  // GameObject::LayerEdits() when the bodies' layers were read
    std::array<std::uint32_t, 32> _layerBodies{};  // of the bodies held, on or off
    // Bodies are walked in batches: a batch's world matrices are all read
    // before any of them is placed, so placing runs as a loop of plain
    // arithmetic whose bodies overlap rather than as a tail to each call into
    // the transforms, and the batch's shapes go into the grid while they are
    // still in the nearest cache.
    std::array<Batched, 64> _batch;
    TriggerGrid _grid;
    OverlapPairs _pairs;
    std::vector<Enter> _enters;

    friend class Collider;
};

}  // namespace engine
