#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class AlphaTarget;
class Camera;
class Object;
class Transform;

// The tween stage of the frame: advances every playing tween by the frame's
// delta time, in the order the tweens were made. Tweens made, restarted or
// resumed during the stage, by a callback, start advancing on the next frame.
//
// What a frame reads of a playing tween is one small record in a dense
// array kept in that order, so the stage streams through memory; callbacks,
// getters and setters live apart, by handle. Paused and complete tweens
// leave the array for a side list and come back in their place when they
// play again, so a crowd of paused tweens costs nothing per frame. Records
// of tweens that ended are dropped in one pass at the start of the next
// stage. Every list keeps its largest size: a running tween costs no
// allocation. After the tweens, the stage ages whatever plays by its age
// alone (AgeingList).
class TweenSystem final : public FrameStage {
public:
    static TweenSystem& Get();

    void RunStage() override;
    void ResetStage() override;

    // Tweens not killed, playing or not.
    std::size_t ActiveCount() const { return _activeCount; }

private:
    friend class Tween;
    friend class Tweens;

    enum class Kind : std::uint8_t { Scale, Alpha, OrthographicSize, Float };
    enum class Place : std::uint8_t { Free, Playing, Parked };

    // What the stage reads and writes every frame a tween plays.
    struct Record {
        double elapsed = 0.0;  // since the run began, delay included
        std::uint64_t firstFrame = 0;  // no advancing before this frame
        std::uint64_t order = 0;  // when it was made: the stage's order
        Vector3 from{0.f};
        Vector3 to{0.f};
        float duration = 0.f;
        float delay = 0.f;
        void* target = nullptr;  // Transform, AlphaTarget or Camera by kind; Float uses its setter
        std::uint32_t slot = 0;
        std::uint32_t ownerSlot = 0;
        std::uint32_t ownerGeneration = 0;
        int loops = 1;  // < 0: forever
        Kind kind = Kind::Float;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        bool alive = true;
        bool playing = true;
        bool started = false;    // past the delay in the current run
        bool startRead = false;  // `from` holds the start value
        bool complete = false;
    };
    // Links of the slots that share an owner, so that killing everything of
    // one target visits its own tweens only.
    struct Chain {
        std::uint32_t previous = 0;
        std::uint32_t next = 0;
    };
    // What a handle reaches: where the record is, and the rarely read rest.
    struct Slot {
        std::uint32_t generation = 1;
        std::uint32_t index = 0;  // in _playing or _parked, by place
        Place place = Place::Free;
        bool autoKill = true;
        bool hasOwnerObject = false;
        std::uint32_t ownerSlot = 0;
        std::uint32_t ownerGeneration = 0;
        std::uint32_t ownerObjectSlot = 0;  // the scene object the owner belongs to, if any
        std::uint32_t ownerObjectGeneration = 0;
        Chain byOwner;
        Chain byOwnerObject;
    };
    struct Callbacks {
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };

    // A playing tween of `kind` on `owner` moving its `target` to `to`.
    // Empty when the owner is already destroyed.
    Tween Create(Kind kind, const Object& owner, void* target, const Vector3& to, float duration);
    // The live record of a handle, or null once its tween ended.
    Record* Find(const Tween& tween);
    Record& RecordOf(std::uint32_t slot);
    Callbacks& CallbacksOf(const Tween& tween) { return _callbacks[tween._slot]; }
    void Pause(std::uint32_t slot);
    void Play(std::uint32_t slot);
    void Restart(std::uint32_t slot);
    void Kill(std::uint32_t slot);
    void Release(std::uint32_t slot);
    void SetAutoKill(std::uint32_t slot, bool autoKill) { _slots[slot].autoKill = autoKill; }
    int KillAllOf(const Object& target);
    int KillChain(const Object& target, std::vector<std::uint32_t>& heads, Chain Slot::*chain, bool byOwnerObject);
    void Link(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain);
    void Unlink(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain);

    // Back into the playing array, in its place once the next stage begins.
    void Unpark(std::uint32_t slot);
    void RemoveParked(std::uint32_t slot);
    // Drops ended records, parks paused ones and puts unparked ones in order.
    void Compact();
    void Advance(std::uint32_t index, double deltaTime);
    void Complete(std::uint32_t index);
    // Runs a start or completion callback; false when the tween ended inside it.
    bool Fire(std::uint32_t slot, std::uint32_t generation, std::function<void()> Callbacks::*callback);
    Vector3 ReadValue(const Record& record);
    void WriteValue(const Record& record, const Vector3& value);

    std::vector<Record> _playing;  // in order of making, once compacted
    std::vector<Record> _parked;   // in no order
    std::vector<Slot> _slots = std::vector<Slot>(1);  // slot 0 means "none"
    // A deque: a callback runs from here and may make tweens, and must not
    // move while it runs.
    std::deque<Callbacks> _callbacks = std::deque<Callbacks>(1);
    std::vector<std::uint32_t> _freeSlots;
    // The first slot of each owner's chain, by the owner's object-table slot.
    std::vector<std::uint32_t> _ownerHeads;
    std::vector<std::uint32_t> _ownerObjectHeads;
    // Slots killed while tween code runs are cleared once it has returned.
    std::vector<std::uint32_t> _pendingRelease;
    std::uint64_t _nextOrder = 0;
    std::size_t _activeCount = 0;
    int _busy = 0;  // > 0 while the stage or a tween's own code is running
    bool _running = false;
    bool _needsCompaction = false;  // a record in _playing ended or paused
    bool _needsOrdering = false;    // an unparked record waits at the end of _playing
};

}  // namespace engine
