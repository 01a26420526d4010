/*
 * Starts, resumes and ends coroutines on behalf of components. Start takes over the coroutine
 * frame, gives it a slot and runs it to its first wait; each wait's await_suspend records in that
 * slot what to wait for, and ResumeDue later resumes the slots that are due. Finishing and
 * stopping both lead to End, which frees the slot and raises its generation so that old handles
 * and order entries no longer match. The slot vector can grow whenever a routine runs, so a Slot
 * reference must not be used across Resume.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>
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

void WaitForNextFrame::await_suspend(Routine::Handle handle) const noexcept {
    RoutineScheduler::Get().SetWait(handle.promise().slot, RoutineScheduler::WaitKind::NextFrame, 0.0);
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

// Reuses the most recently freed slot first. Slot 0 exists from construction and is never handed
// out, so a new index is at least 1.
std::uint32_t RoutineScheduler::AllocateSlot() {
    if (!_freeSlots.empty()) {
        const std::uint32_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        return slot;
    }
    _slots.emplace_back();
    return static_cast<std::uint32_t>(_slots.size() - 1);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // On refusal the Routine parameter still owns the frame, and its destructor frees it without
    // having run any of the body.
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
    // Copied before the first step: a routine that finishes without waiting is ended inside
    // Resume, and its raised generation would make a handle taken afterwards look current.
    const RoutineHandle handle{index, slot.generation};
    // Queued before the first step so that routines it starts in turn come after it in the order.
    _order.push_back({index, slot.generation});
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(std::uint32_t index) {
    // The slot vector may grow while the routine runs (it can start others),
    // so the slot is looked up again after the step.
    _slots[index].running = true;
    Routine::Handle handle = _slots[index].handle;
    handle.resume();
    Slot& slot = _slots[index];
    slot.running = false;
    // A routine stopped during its own step is destroyed here, at the wait it has just reached;
    // the code after that wait does not run.
    if (handle.done() || slot.stopRequested) End(index);
}

void RoutineScheduler::End(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.alive) return;
    slot.alive = false;
    ++slot.generation;
    UnlinkFromOwner(index);
    --_runningCount;
    _orderHasHoles = true;
    // Destroying the frame runs the destructors of its locals, which may call back into the
    // scheduler. The handle is therefore moved out and the slot's bookkeeping finished first.
    Routine::Handle handle = std::exchange(slot.handle, {});
    _freeSlots.push_back(index);
    handle.destroy();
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
        // Read before Stop, because ending the routine unlinks its slot and zeroes nextOwned.
        const std::uint32_t next = _slots[index].nextOwned;
        Stop({index, _slots[index].generation});
        index = next;
    }
}

// Inserts at the head of the owner's doubly linked list, which is threaded through slot indices
// with 0 as its end. The newest routine comes first, so StopAllOwnedBy goes from newest to oldest.
void RoutineScheduler::LinkToOwner(std::uint32_t index, Component& owner) {
    Slot& slot = _slots[index];
    slot.owner = &owner;
    slot.prevOwned = 0;
    slot.nextOwned = owner._firstRoutine;
    if (owner._firstRoutine != 0) _slots[owner._firstRoutine].prevOwned = index;
    owner._firstRoutine = index;
}

void RoutineScheduler::UnlinkFromOwner(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (slot.prevOwned != 0) {
        _slots[slot.prevOwned].nextOwned = slot.nextOwned;
    } else if (slot.owner) {
        slot.owner->_firstRoutine = slot.nextOwned;
    }
    if (slot.nextOwned != 0) _slots[slot.nextOwned].prevOwned = slot.prevOwned;
    slot.owner = nullptr;
    slot.prevOwned = slot.nextOwned = 0;
}

void RoutineScheduler::SetWait(std::uint32_t index, WaitKind kind, double seconds) {
    Slot& slot = _slots[index];
    slot.wait = kind;
    slot.waitSeconds = seconds;
    slot.elapsed = 0.0;
    // Marks the current frame as already used, so its delta time does not count. A 0.05 s wait
    // begun in frame 10 at 60 frames a second adds up frames 11, 12 and 13 and resumes in frame
    // 13.
    slot.waitFrame = Time::FrameCount();
}

void RoutineScheduler::ResumeDue() {
    const std::uint64_t frame = Time::FrameCount();
    const double delta = Time::DeltaTime();
    // Routines started during this pass wait from this frame and are skipped.
    for (std::size_t k = 0; k < _order.size(); ++k) {
        if (ErrorReport::HasContentFailure()) break;  // the game has stopped
        // Copied, since a resumed routine may start others and make _order reallocate.
        const OrderEntry entry = _order[k];
        Slot& slot = _slots[entry.slot];
        // The generation check skips entries whose slot has since passed to a newer routine, which
        // has its own entry further back.
        if (!slot.alive || slot.generation != entry.generation || slot.running) continue;
        if (slot.waitFrame >= frame) continue;
        if (slot.wait == WaitKind::Seconds) {
            slot.elapsed += delta;
            if (slot.elapsed + kWaitSlack < slot.waitSeconds) continue;
        }
        Resume(entry.slot);
    }
    // Dead entries are erased only after the walk; erasing in End would shift the indices under
    // the loop.
    if (_orderHasHoles) {
        std::erase_if(_order, [this](const OrderEntry& e) {
            const Slot& slot = _slots[e.slot];
            return !slot.alive || slot.generation != e.generation;
        });
        _orderHasHoles = false;
    }
}

// Keeps the slots and their raised generations, so handles from before the call stay stale when
// slots are reused.
void RoutineScheduler::Clear() {
    for (std::uint32_t index = 1; index < _slots.size(); ++index) {
        if (_slots[index].alive) End(index);
    }
    _order.clear();
    _orderHasHoles = false;
}

}  // namespace engine
