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
// delta time, in the order the tweens were made. Tweens made (or restarted)
// during the stage, by a callback, start advancing on the next frame.
// Tween state lives in a pool of slots that are reused, so that a running
// tween costs no allocation.
class TweenSystem final : public FrameStage {
public:
    static TweenSystem& Get();

    void RunStage() override;
    void ResetStage() override;

    std::size_t ActiveCount() const { return _activeCount; }

private:
    friend class Tween;
    friend class Tweens;

    enum class Kind : std::uint8_t { Scale, Alpha, OrthographicSize, Float };

    // Links of the slots that share an owner, so that killing everything of
    // one target visits its own tweens only.
    struct Chain {
        std::uint32_t previous = 0;
        std::uint32_t next = 0;
    };
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        bool playing = false;
        bool started = false;    // past the delay in the current run
        bool startRead = false;  // `from` holds the start value
        bool complete = false;
        bool autoKill = true;
        Kind kind = Kind::Float;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        int loops = 1;  // < 0: forever
        float duration = 0.f;
        float delay = 0.f;
        double elapsed = 0.0;  // since the run began, delay included
        std::uint64_t firstFrame = 0;  // no advancing before this frame
        Vector3 from{0.f};
        Vector3 to{0.f};
        std::uint32_t ownerSlot = 0;
        std::uint32_t ownerGeneration = 0;
        std::uint32_t ownerObjectSlot = 0;  // the scene object the owner belongs to, if any
        std::uint32_t ownerObjectGeneration = 0;
        bool hasOwnerObject = false;
        Chain byOwner;
        Chain byOwnerObject;
        Transform* transform = nullptr;
        AlphaTarget* alpha = nullptr;
        Camera* camera = nullptr;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };
    struct OrderEntry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    // A playing tween of `kind` on `owner`; the caller sets the target.
    // Empty when the owner is already destroyed.
    Tween Create(Kind kind, const Object& owner, const Vector3& to, float duration);
    Slot* Find(const Tween& tween);
    Slot& SlotOf(const Tween& tween) { return _slots[tween._slot]; }
    void Restart(std::uint32_t index);
    void Kill(std::uint32_t index);
    void Release(std::uint32_t index);
    int KillAllOf(const Object& target);
    int KillChain(const Object& target, std::vector<std::uint32_t>& heads, Chain Slot::*chain, bool byOwnerObject);
    void Link(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain);
    void Unlink(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain);

    void Advance(std::uint32_t index, std::uint32_t generation, double deltaTime);
    void Complete(std::uint32_t index, std::uint32_t generation);
    // Runs a start or completion callback; false when the tween ended inside it.
    bool Fire(std::uint32_t index, std::uint32_t generation, std::function<void()> Slot::*callback);
    bool OwnerAlive(const Slot& slot) const;
    Vector3 ReadValue(const Slot& slot) const;
    void WriteValue(Slot& slot, const Vector3& value);

    // A deque: callbacks make tweens while other slots' code is running, and
    // no slot may move under it.
    std::deque<Slot> _slots = std::deque<Slot>(1);  // slot 0 means "none"
    std::vector<std::uint32_t> _freeSlots;
    std::vector<OrderEntry> _order;
    // The first slot of each owner's chain, by the owner's object-table slot.
    std::vector<std::uint32_t> _ownerHeads;
    std::vector<std::uint32_t> _ownerObjectHeads;
    // Slots killed while tween code runs are cleared once it has returned.
    std::vector<std::uint32_t> _pendingRelease;
    std::size_t _activeCount = 0;
    int _busy = 0;  // > 0 while the stage or a tween's own code is running
    bool _running = false;
    bool _orderHasHoles = false;
};

}  // namespace engine
