#include "engine/time/Routine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Float sums of frame times land a hair short of round numbers (30 frames of
// 1/60 s sum to 0.4999999...); a microsecond of slack keeps such a wait from
// running one frame late.
constexpr double kWaitSlack = 1e-6;

}  // namespace

// Swallows the exception after reporting it. The coroutine then goes on to its final suspend
// point, where Resume sees done() and ends it like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        ErrorReport::Caught("routine", e);
    } catch (...) {
        ErrorReport::Error("routine: unknown exception");
    }
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const noexcept {
    RoutineScheduler::Get().SetWait(handle.promise().slot, RoutineScheduler::WaitKind::Seconds, seconds);
}

std::uint32_t RoutineScheduler::AllocateSlot() {
    if (!_freeSlots.empty()) {
        const std::uint32_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        return slot;
    }
    _slots.emplace_back();
    _links.emplace_back();
    return static_cast<std::uint32_t>(_slots.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (owner.IsDestroyed() || !owner.GetGameObject().ActiveInHierarchy()) return {};
    const std::uint32_t index = AllocateSlot();
    Slot& slot = _slots[index];
    slot.handle = routine.Release();
    slot.handle.promise().slot = index;
    slot.alive = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.wait = WaitKind::None;
    slot.waitFrame = Time::FrameCount();
    ++_runningCount;
    LinkToOwner(index, owner);
    const OrderEntry entry{_nextOrder++, index, slot.generation};
    if (Resume(index)) File(entry, _inPass ? _startedInPass : _nextFrame);
    return {index, entry.generation};
}

bool RoutineScheduler::Resume(std::uint32_t index) {
    // The slot vector may grow while the routine runs (it can start others),
    // so the slot is looked up again after the step.
    _slots[index].running = true;
    Routine::Handle handle = _slots[index].handle;
    handle.resume();
    Slot& slot = _slots[index];
    slot.running = false;
    if (!handle.done() && !slot.stopRequested) return true;
    End(index);
    return false;
}

void RoutineScheduler::End(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.alive) return;
    slot.alive = false;
    ++slot.generation;
    UnlinkFromOwner(index);
    --_runningCount;
    Routine::Handle handle = std::exchange(slot.handle, {});
    _freeSlots.push_back(index);
    handle.destroy();
}

bool RoutineScheduler::IsCurrent(const OrderEntry& entry) const {
    const Slot& slot = _slots[entry.slot];
    return slot.alive && slot.generation == entry.generation;
}

void RoutineScheduler::FileOutOfTurn(const OrderEntry& entry, std::vector<OrderEntry>& nextFrame) {
    const Slot& slot = _slots[entry.slot];
    if (slot.wait != WaitKind::Seconds) {
        // A routine started by another during its first step is filed first,
        // though it started later: it goes back past it.
        auto at = nextFrame.end();
        while (at != nextFrame.begin() && (at - 1)->order > entry.order) --at;
        nextFrame.insert(at, entry);
        return;
    }
    if (_sleepers.empty() || _sleepers.back().frame != slot.waitFrame) {
        _sleepers.push_back({slot.waitFrame, 0.0, _sleeping.size(), _sleeping.size(), false});
    }
    // A wait of NaN seconds is over at the first look, as no sum is short of it.
    const double seconds = std::isnan(slot.waitSeconds) ? -std::numeric_limits<double>::infinity() : slot.waitSeconds;
    _sleeping.push_back({seconds, entry});
    ++_sleepers.back().end;
    ++_sleepingCount;
}

void RoutineScheduler::WakeSleepers(std::uint64_t frame, double delta) {
    _due.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _sleepers.size(); ++i) {
        Sleepers& group = _sleepers[i];
        if (group.frame < frame) {
            if (!group.sorted) {
                std::sort(_sleeping.begin() + static_cast<std::ptrdiff_t>(group.begin),
                          _sleeping.begin() + static_cast<std::ptrdiff_t>(group.end),
                          [](const Sleeper& a, const Sleeper& b) { return a.seconds < b.seconds; });
                group.sorted = true;
            }
            group.elapsed += delta;
            for (; group.begin < group.end; ++group.begin, --_sleepingCount) {
                const Sleeper& sleeper = _sleeping[group.begin];
                if (group.elapsed + kWaitSlack < sleeper.seconds) break;
                if (IsCurrent(sleeper.entry)) _due.push_back(sleeper.entry);
            }
        }
        if (group.begin == group.end) continue;
        _sleepers[kept++] = group;
    }
    _sleepers.erase(_sleepers.begin() + static_cast<std::ptrdiff_t>(kept), _sleepers.end());
    SqueezeSleepers();
    std::sort(_due.begin(), _due.end(), [](const OrderEntry& a, const OrderEntry& b) { return a.order < b.order; });
}

void RoutineScheduler::SqueezeSleepers() {
    constexpr std::size_t kRoom = 256;
    if (_sleeping.size() < 2 * _sleepingCount + kRoom) return;
    std::size_t to = 0;
    for (Sleepers& group : _sleepers) {
        const std::size_t length = group.end - group.begin;
        std::move(_sleeping.begin() + static_cast<std::ptrdiff_t>(group.begin),
                  _sleeping.begin() + static_cast<std::ptrdiff_t>(group.end),
                  _sleeping.begin() + static_cast<std::ptrdiff_t>(to));
        group.begin = to;
        group.end = to + length;
        to += length;
    }
    _sleeping.resize(to);
}

// A routine with a pending stop already counts as not running, so a second Stop on it does
// nothing.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.slot == 0 || handle.slot >= _slots.size()) return false;
    const Slot& slot = _slots[handle.slot];
    return slot.alive && slot.generation == handle.generation && !slot.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& slot = _slots[handle.slot];
    if (slot.running) {
        // It is on the call stack right now: end it when it next suspends.
        slot.stopRequested = true;
        return;
    }
    End(handle.slot);
}

void RoutineScheduler::StopAllOwnedBy(Component& owner) {
    std::uint32_t index = owner._firstRoutine;
    while (index != 0) {
        const std::uint32_t next = _links[index].nextOwned;
        Stop({index, _slots[index].generation});
        index = next;
    }
}

void RoutineScheduler::LinkToOwner(std::uint32_t index, Component& owner) {
    OwnerLinks& links = _links[index];
    links.owner = &owner;
    links.prevOwned = 0;
    links.nextOwned = owner._firstRoutine;
    if (owner._firstRoutine != 0) _links[owner._firstRoutine].prevOwned = index;
    owner._firstRoutine = index;
}

void RoutineScheduler::UnlinkFromOwner(std::uint32_t index) {
    OwnerLinks& links = _links[index];
    if (links.prevOwned != 0) {
        _links[links.prevOwned].nextOwned = links.nextOwned;
    } else if (links.owner) {
        links.owner->_firstRoutine = links.nextOwned;
    }
    if (links.nextOwned != 0) _links[links.nextOwned].prevOwned = links.prevOwned;
    links.owner = nullptr;
    links.prevOwned = links.nextOwned = 0;
}

// Each step is a chain of loads (entry, slot, frame, then what the routine
// reads), which a crowd's routines would otherwise wait out one by one. The
// frame's address is read from a slot asked for some steps before. Only
// hints: an entry that has ended since is harmless.
void RoutineScheduler::PrefetchAhead(std::size_t next) const {
    constexpr std::size_t kSlotsAhead = 8;
    constexpr std::size_t kFramesAhead = 4;
    if (next + kSlotsAhead < _nextFrame.size()) __builtin_prefetch(&_slots[_nextFrame[next + kSlotsAhead].slot]);
    if (next + kFramesAhead < _nextFrame.size()) {
        __builtin_prefetch(_slots[_nextFrame[next + kFramesAhead].slot].handle.address());
    }
}

void RoutineScheduler::ResumeDue() {
    const std::uint64_t frame = Time::FrameCount();
    WakeSleepers(frame, Time::DeltaTime());
    _inPass = true;
    _nextFrameAfterPass.clear();
    _startedInPass.clear();
    // The next-frame list and the woken sleepers, merged in start order.
    std::size_t k = 0;
    std::size_t d = 0;
    while (k < _nextFrame.size() || d < _due.size()) {
        const bool woken = d < _due.size() && (k == _nextFrame.size() || _due[d].order < _nextFrame[k].order);
        if (!woken) PrefetchAhead(k);
        const OrderEntry entry = woken ? _due[d++] : _nextFrame[k++];
        if (!IsCurrent(entry)) continue;
        const Slot& slot = _slots[entry.slot];
        // Started in this frame (they wait from it), or on the call stack; or
        // the game has stopped: they keep their place.
        if (slot.running || slot.waitFrame >= frame || ErrorReport::HasContentFailure()) {
            _nextFrameAfterPass.push_back(entry);
            continue;
        }
        if (Resume(entry.slot)) File(entry, _nextFrameAfterPass);
    }
    // Everything started in this pass is younger than every routine before it.
    _nextFrameAfterPass.insert(_nextFrameAfterPass.end(), _startedInPass.begin(), _startedInPass.end());
    _nextFrame.swap(_nextFrameAfterPass);
    _inPass = false;
}

void RoutineScheduler::Reserve(std::size_t routines) {
    // The game's routine frames are one to three granules of the pool.
    constexpr std::size_t kFrameBytes = 128;
    FramePool::Reserve(routines * kFrameBytes);
    const std::size_t slots = routines + 1;  // slot 0 means "none"
    _slots.reserve(slots);
    _links.reserve(slots);
    _freeSlots.reserve(routines);
    _nextFrame.reserve(routines);
    _nextFrameAfterPass.reserve(routines);
    _startedInPass.reserve(routines);
}

void RoutineScheduler::Clear() {
    for (std::uint32_t index = 1; index < _slots.size(); ++index) {
        if (_slots[index].alive) End(index);
    }
    _nextFrame.clear();
    _nextFrameAfterPass.clear();
    _startedInPass.clear();
    _due.clear();
    _sleeping.clear();
    _sleepers.clear();
    _sleepingCount = 0;
    _inPass = false;
}

}  // namespace engine
