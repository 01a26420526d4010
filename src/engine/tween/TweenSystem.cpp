/*
 * Runs tweens from creation to release: a handle leads through a slot to a record, which sits in
 * the playing array or, once paused or complete, in the parked one. A stage first compacts the
 * playing array, then advances its records in order, writing eased values to the targets, and last
 * frees the slots killed on the way. Getters, setters and callbacks may call back in meanwhile, so
 * a kill only marks a playing record, and new records go to the end.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/AgeingList.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {
namespace {
// Float sums of frame times land a hair short of round numbers; without the
// slack a 0.9 s fade would complete one frame late.
constexpr double kTimeSlack = 1e-6;

const GameObject* OwningGameObject(const Object& owner) {
    if (const auto* object = dynamic_cast<const GameObject*>(&owner)) return object;
    if (const auto* transform = dynamic_cast<const Transform*>(&owner)) return &transform->GetGameObject();
    if (const auto* component = dynamic_cast<const Component*>(&owner)) return &component->GetGameObject();
    return nullptr;
}

// Marks a stretch in which tween code (a callback, a getter or setter) may run.
class BusyScope {
public:
    explicit BusyScope(int& busy) : _busy(busy) { ++_busy; }
    ~BusyScope() { --_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& _busy;
};
}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    return system;
}

// Reuses a freed slot before growing the arrays, and appends a record that starts out playing. The
// target's value is not read here.
Tween TweenSystem::Create(Kind kind, const Object& owner, void* target, const Vector3& to, float duration) {
    if (owner.IsDestroyed()) return {};
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
        _callbacks.emplace_back();
    }
    Slot& slot = _slots[index];
    // The generation outlives the reset: were it to fall back to 1, an old handle to this slot
    // could match the new tween.
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.place = Place::Playing;
    slot.index = static_cast<std::uint32_t>(_playing.size());
    slot.ownerSlot = owner.Slot();
    slot.ownerGeneration = owner.Generation();
    if (const GameObject* object = OwningGameObject(owner)) {
        slot.ownerObjectSlot = object->Slot();
        slot.ownerObjectGeneration = object->Generation();
        slot.hasOwnerObject = true;
        Link(_ownerObjectHeads, slot.ownerObjectSlot, index, &Slot::byOwnerObject);
    }
    Link(_ownerHeads, slot.ownerSlot, index, &Slot::byOwner);

    Record& record = _playing.emplace_back();
    record.kind = kind;
    record.target = target;
    record.to = to;
    // A negative or NaN duration turns into 0, which Advance handles without dividing.
    record.duration = duration > 0.f ? duration : 0.f;
    // Made during the stage of frame 7, it waits for frame 8; made outside a stage, the 0 lets the
    // next stage take it.
    record.firstFrame = _running ? Time::FrameCount() + 1 : 0;
    record.order = _nextOrder++;
    record.slot = index;
    record.ownerSlot = owner.Slot();
    record.ownerGeneration = owner.Generation();
    ++_activeCount;
    return Tween(index, generation);
}

TweenSystem::Record* TweenSystem::Find(const Tween& tween) {
    if (tween._slot == 0 || tween._slot >= _slots.size()) return nullptr;
    const Slot& slot = _slots[tween._slot];
    if (slot.place == Place::Free || slot.generation != tween._generation) return nullptr;
    return &RecordOf(tween._slot);
}

// The slot must not be free, as its index would then be stale. The reference holds only until the
// record's array changes.
TweenSystem::Record& TweenSystem::RecordOf(std::uint32_t slot) {
    const Slot& s = _slots[slot];
    return s.place == Place::Playing ? _playing[s.index] : _parked[s.index];
}

// Clearing the flag is enough for the stage to skip the record; the move to the parked array waits
// for Compact, so indices stay put during a stage.
void TweenSystem::Pause(std::uint32_t slot) {
    RecordOf(slot).playing = false;
    if (_slots[slot].place == Place::Playing) _needsCompaction = true;
}

void TweenSystem::Play(std::uint32_t slot) {
    Record& record = RecordOf(slot);
    if (record.complete) return;
    record.playing = true;
    if (_slots[slot].place == Place::Parked) Unpark(slot);
}

// Rewinds the run but leaves startRead and from alone, so the next run begins at the value read
// the first time. Clearing started makes the delay count and the start callback fire again.
void TweenSystem::Restart(std::uint32_t slot) {
    {
        Record& record = RecordOf(slot);
        record.elapsed = 0.0;
        record.started = false;
        record.complete = false;
        record.playing = true;
        if (_running) record.firstFrame = Time::FrameCount() + 1;
    }
    if (_slots[slot].place == Place::Parked) Unpark(slot);
    // A copy: the target's setter may make tweens and move the records.
    const Record record = RecordOf(slot);
    // Before the first read there is no start value to put back, and with a dead owner the raw
    // target pointer must not be used.
    if (record.startRead && ObjectTable::IsAlive(record.ownerSlot, record.ownerGeneration)) {
        BusyScope busy(_busy);
        WriteValue(record, record.from);
    }
}

// Ends the handle at once through the new generation, while the cleanup may come later. A playing
// record is only flagged, since erasing it would shift the indices the stage is walking; a parked
// one can go immediately.
void TweenSystem::Kill(std::uint32_t slot) {
    Slot& s = _slots[slot];
    if (s.place == Place::Free) return;
    if (s.place == Place::Playing) {
        _playing[s.index].alive = false;
        _needsCompaction = true;
    } else {
        RemoveParked(slot);
    }
    s.place = Place::Free;
    ++s.generation;
    --_activeCount;
    // Its own callback or setter may be the code that is killing it.
    if (_busy > 0) {
        _pendingRelease.push_back(slot);
    } else {
        Release(slot);
    }
}

// Expects a slot already marked free by Kill, and must run once per kill: a second run would list
// the slot as free twice and hand it to two tweens.
void TweenSystem::Release(std::uint32_t slot) {
    Slot& s = _slots[slot];
    Unlink(_ownerHeads, s.ownerSlot, slot, &Slot::byOwner);
    if (s.hasOwnerObject) Unlink(_ownerObjectHeads, s.ownerObjectSlot, slot, &Slot::byOwnerObject);
    s.hasOwnerObject = false;
    _callbacks[slot] = Callbacks{};
    _freeSlots.push_back(slot);
}

void TweenSystem::Unpark(std::uint32_t slot) {
    const Record record = _parked[_slots[slot].index];
    RemoveParked(slot);
    Slot& s = _slots[slot];
    s.place = Place::Playing;
    s.index = static_cast<std::uint32_t>(_playing.size());
    _playing.push_back(record);
    _needsOrdering = true;
}

// Fills the gap with the last record: taking index 1 out of four moves index 3 to 1 and corrects
// that record's slot. The removed slot's own index is left for the caller.
void TweenSystem::RemoveParked(std::uint32_t slot) {
    const std::uint32_t index = _slots[slot].index;
    if (index + 1 != _parked.size()) {
        _parked[index] = _parked.back();
        _slots[_parked[index].slot].index = index;
    }
    _parked.pop_back();
}

// Must not run while a stage walks the array, as indices change. Playing records close up in
// order: A, ended B, paused C, D becomes A, D, with D's slot index going from 3 to 1 and C parked.
void TweenSystem::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _playing.size(); ++i) {
        const Record& record = _playing[i];
        if (!record.alive) continue;
        Slot& slot = _slots[record.slot];
        if (!record.playing) {
            slot.place = Place::Parked;
            slot.index = static_cast<std::uint32_t>(_parked.size());
            _parked.push_back(record);
            continue;
        }
        if (kept != i) {
            _playing[kept] = record;
            slot.index = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    _playing.resize(kept);
    if (!_needsOrdering) return;
    // Only unparked records are out of order: an insertion pass moves each
    // back to where it was made.
    for (std::size_t i = 1; i < _playing.size(); ++i) {
        // With orders 2, 5, 9, 4 the 4 passes 9 and 5 and lands at index 1; each record that
        // shifts has its slot index updated.
        if (_playing[i - 1].order < _playing[i].order) continue;
        const Record moving = _playing[i];
        std::size_t j = i;
        for (; j > 0 && _playing[j - 1].order > moving.order; --j) {
            _playing[j] = _playing[j - 1];
            _slots[_playing[j].slot].index = static_cast<std::uint32_t>(j);
        }
        _playing[j] = moving;
        _slots[moving.slot].index = static_cast<std::uint32_t>(j);
    }
}

int TweenSystem::KillAllOf(const Object& target) {
    int killed = KillChain(target, _ownerHeads, &Slot::byOwner, false);
    // A tween owned by the scene object itself is in both chains, but the first pass leaves it
    // free or unlinked, so it is counted once.
    if (dynamic_cast<const GameObject*>(&target)) killed += KillChain(target, _ownerObjectHeads, &Slot::byOwnerObject, true);
    return killed;
}

int TweenSystem::KillChain(const Object& target, std::vector<std::uint32_t>& heads, Chain Slot::*chain,
                           bool byOwnerObject) {
    if (target.Slot() >= heads.size()) return 0;
    int killed = 0;
    for (std::uint32_t index = heads[target.Slot()]; index != 0;) {
        const Slot& slot = _slots[index];
        // Killing may release the slot and unlink it: step on first.
        const std::uint32_t next = (slot.*chain).next;
        // A chain is keyed by slot alone, so the generation is compared to leave out tweens of
        // another object that had the same slot.
        const bool owned = byOwnerObject ? slot.ownerObjectGeneration == target.Generation()
                                         : slot.ownerGeneration == target.Generation();
        if (slot.place != Place::Free && owned) {
            Kill(index);
            ++killed;
        }
        index = next;
    }
    return killed;
}

// Pushes at the front, so the chain's length does not matter. Index 0 ends a chain, which works
// because slot 0 is never given out.
void TweenSystem::Link(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain) {
    if (key >= heads.size()) heads.resize(std::max<std::size_t>(key + 1, heads.size() * 2), 0);
    Chain& links = _slots[index].*chain;
    links.previous = 0;
    links.next = heads[key];
    if (links.next != 0) (_slots[links.next].*chain).previous = index;
    heads[key] = index;
}

void TweenSystem::Unlink(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index,
                         Chain Slot::*chain) {
    Chain& links = _slots[index].*chain;
    if (links.previous != 0) {
        (_slots[links.previous].*chain).next = links.next;
    } else if (key < heads.size() && heads[key] == index) {
        heads[key] = links.next;
    }
    if (links.next != 0) (_slots[links.next].*chain).previous = links.previous;
    links = Chain{};
}

Vector3 TweenSystem::ReadValue(const Record& record) {
    switch (record.kind) {
        case Kind::Scale:
            return static_cast<Transform*>(record.target)->LocalScale();
        case Kind::Alpha:
            return Vector3(static_cast<AlphaTarget*>(record.target)->Alpha(), 0.f, 0.f);
        case Kind::OrthographicSize:
            return Vector3(static_cast<Camera*>(record.target)->OrthographicSize(), 0.f, 0.f);
        case Kind::Float:
            return Vector3(_callbacks[record.slot].getter(), 0.f, 0.f);
    }
    return Vector3(0.f);
}

void TweenSystem::WriteValue(const Record& record, const Vector3& value) {
    switch (record.kind) {
        case Kind::Scale:
            static_cast<Transform*>(record.target)->SetLocalScale(value);
            break;
        case Kind::Alpha:
            static_cast<AlphaTarget*>(record.target)->SetAlpha(value.x);
            break;
        case Kind::OrthographicSize:
            static_cast<Camera*>(record.target)->SetOrthographicSize(value.x);
            break;
        case Kind::Float:
            _callbacks[record.slot].setter(value.x);
            break;
    }
}

bool TweenSystem::Fire(std::uint32_t slot, std::uint32_t generation, std::function<void()> Callbacks::*callback) {
    Callbacks& callbacks = _callbacks[slot];
    if (!(callbacks.*callback)) return true;
    // Moved out while it runs: it may replace itself or kill its tween.
    std::function<void()> running = std::move(callbacks.*callback);
    callbacks.*callback = nullptr;
    Guarded("tween callback", running);
    const bool same = _slots[slot].place != Place::Free && _slots[slot].generation == generation;
    // Put back so that it fires again after a restart, unless the callback installed a
    // replacement, which then stays.
    if (same && !(callbacks.*callback)) callbacks.*callback = std::move(running);
    return same;
}

// Moves one record by one frame: owner check, delay, first read of the start value, then
// completion or an eased write. The index stays good through calls out because new records are
// appended and Compact waits for the next stage.
void TweenSystem::Advance(std::uint32_t index, double deltaTime) {
    // Tween code may make tweens and move this array: the record is looked
    // up again after each call out.
    Record* record = &_playing[index];
    const std::uint32_t slot = record->slot;
    if (!ObjectTable::IsAlive(record->ownerSlot, record->ownerGeneration)) {
        Kill(slot);
        return;
    }
    record->elapsed += deltaTime;
    if (!record->started) {
        if (record->elapsed + kTimeSlack < record->delay) return;
        record->started = true;
        if (!Fire(slot, _slots[slot].generation, &Callbacks::onStart)) return;
        record = &_playing[index];
        if (!ObjectTable::IsAlive(record->ownerSlot, record->ownerGeneration)) {
            Kill(slot);
            return;
        }
        // The callback may have paused or restarted it.
        if (!record->playing || !record->started) return;
        if (!record->startRead) {
            const Vector3 from = ReadValue(*record);
            record = &_playing[index];
            record->from = from;
            record->startRead = true;
        }
    }
    // The slack lets a run start a hair before its delay is over; without the clamp, floor would
    // then give loop -1.
    const double playTime = std::max(0.0, record->elapsed - record->delay);
    const double duration = record->duration;
    // A zero duration with a finite loop count passes at once, as 0 >= 0, and so never reaches the
    // division below.
    if (record->loops >= 0 && playTime + kTimeSlack >= duration * record->loops) {
        Complete(index);
        return;
    }
    if (duration <= 0.0) {
        WriteValue(*record, record->to);  // a zero-length tween looping forever sits at its end
        return;
    }
    // With delay 0.5, duration 1 and elapsed 1.8, playTime is 1.3: loop 1, progress 0.3, and under
    // Yoyo the odd loop turns that into 0.7.
    const double loop = std::floor(playTime / duration);
    float progress = static_cast<float>((playTime - loop * duration) / duration);
    if (record->loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1) progress = 1.f - progress;
    WriteValue(*record, record->from + (record->to - record->from) * EaseValue(record->ease, progress));
}

void TweenSystem::Complete(std::uint32_t index) {
    Record* record = &_playing[index];
    const std::uint32_t slot = record->slot;
    const std::uint32_t generation = _slots[slot].generation;
    // Yoyo with 2 loops ends back at from, with 3 at to. The value is written without easing, so
    // no rounding remains.
    const bool endsAtTo = record->loopType == LoopType::Restart || record->loops % 2 == 1;
    WriteValue(*record, endsAtTo ? record->to : record->from);
    record = &_playing[index];
    // A killed tween never completes, not even one killed by its own setter.
    if (!record->alive) return;
    // Set before the callback, so that a Restart inside it is not overwritten afterwards.
    record->complete = true;
    record->playing = false;
    _needsCompaction = true;
    if (!Fire(slot, generation, &Callbacks::onComplete)) return;
    // The callback may have restarted it.
    if (_slots[slot].autoKill && _playing[index].complete) Kill(slot);
}

void TweenSystem::RunStage() {
    if (_needsCompaction || _needsOrdering) {
        Compact();
        _needsCompaction = false;
        _needsOrdering = false;
    }
    const double deltaTime = Time::DeltaTime();
    const std::uint64_t frame = Time::FrameCount();
    AgeingList& ageing = AgeingList::Get();
    _running = true;
    ageing._stageRunning = true;
    ++_busy;
    // Fixed up front: tweens appended by callbacks lie past count and wait for the next stage.
    const std::size_t count = _playing.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Record& record = _playing[k];
        if (!record.alive || !record.playing || record.firstFrame > frame) continue;
        const auto index = static_cast<std::uint32_t>(k);
        try {
            Advance(index, deltaTime);
        } catch (const std::exception& e) {
            // Its target's getter or setter threw; the tween would throw every frame.
            ErrorReport::Error(std::string("tween: ") + e.what());
            if (_playing[k].alive) Kill(_playing[k].slot);
        }
    }
    --_busy;
    ageing.Advance(deltaTime, frame);
    ageing._stageRunning = false;
    _running = false;
    for (const std::uint32_t slot : _pendingRelease) Release(slot);
    _pendingRelease.clear();
}

// Kill runs before the arrays are cleared because it reaches into them through the slots. Slots
// and generations are kept, so handles from before the reset find nothing.
void TweenSystem::ResetStage() {
    _busy = 0;
    _running = false;
    for (std::uint32_t slot = 1; slot < _slots.size(); ++slot) Kill(slot);
    for (const std::uint32_t slot : _pendingRelease) Release(slot);
    _pendingRelease.clear();
    _playing.clear();
    _parked.clear();
    _needsCompaction = false;
    _needsOrdering = false;
    AgeingList::Get().Clear();
}

}  // namespace engine
