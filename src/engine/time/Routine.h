#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/time/Coroutine.h"
#include "engine/time/FramePool.h"
#include "engine/time/Time.h"

namespace engine {

class Component;

// Names one started routine. Empty by default; stays safe to stop after the
// routine ended (stopping then does nothing).
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// The return type of a timed routine (a C++20 coroutine). Write routines as
// member or free functions taking parameters by value, never as capturing
// lambdas: the lambda object dies before the routine does.
//
//     engine::Routine Meat::Co_Spin(float speed) {
//         while (true) { ...; co_await engine::WaitForNextFrame(); }
//     }
//     _spinCo = StartRoutine(Co_Spin(90.f));
//
// A routine does nothing until a component starts it; its first step then
// runs inside StartRoutine, up to its first wait.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept {
            FramePool::Release(block, size);
        }

        std::uint32_t slot = 0;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, {}); }

    Handle _handle;
    friend class RoutineScheduler;
};

// co_await engine::WaitForSeconds(s): resumes on the first frame at which at
// least s seconds of delta time have passed since the wait began. A wait of 0
// or less still lasts until the next frame.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
    float seconds;
};

// co_await engine::WaitForNextFrame(): resumes in the routine stage of the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    // Inline (below): a crowd's routines wait for the next frame thousands of times a frame.
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Runs every routine of the process. Routines resume in the order they were
// started, once per frame at most.
//
// Only the routines due in a frame are visited in it. Those waiting for the
// next frame sit in one list in start order; those waiting for seconds sit
// apart, with every other that began its wait in the same frame: all of them
// have summed the same frame times since, so each such group keeps one sum
// and its waits by length, and a frame looks at the shortest waits only.
// The due ones join the next-frame list in start order as they wake.
class RoutineScheduler {
public:
    static RoutineScheduler& Get() {
        static RoutineScheduler scheduler;
        return scheduler;
    }

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    // The routine stage of a frame (uses Time::FrameCount and Time::DeltaTime).
    void ResumeDue();
    // Ends every routine at once (tests, shutdown).
    void Clear();
    std::size_t RunningCount() const { return _runningCount; }
    // Room for this many routines at once, lists and frames, so that a
    // crowd whose count wavers around a capacity never grows them in a
    // steady frame.
    void Reserve(std::size_t routines);

private:
    enum class WaitKind : std::uint8_t { None, NextFrame, Seconds };
    // What a step reads and writes, two to a cache line; the owner links,
    // touched only when a routine starts or ends, are kept apart.
    struct alignas(32) Slot {
        Routine::Handle handle;
        std::uint64_t waitFrame = 0;
        double waitSeconds = 0.0;
        std::uint32_t generation = 1;
        WaitKind wait = WaitKind::None;
        bool alive = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct OwnerLinks {
        Component* owner = nullptr;
        std::uint32_t prevOwned = 0;
        std::uint32_t nextOwned = 0;
    };
    struct OrderEntry {
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct Sleeper {
        double seconds;
        OrderEntry entry;
    };
    // The routines that began a wait for seconds in one frame: a run of
    // _sleeping, filed in that frame and put in order of length before it is
    // first looked at.
    struct Sleepers {
        std::uint64_t frame;
        double elapsed;  // the frame times summed since, as each wait would sum them
        std::size_t begin;  // the shortest wait not yet over
        std::size_t end;
        bool sorted;
    };

    std::uint32_t AllocateSlot();
    // One step; false when the routine ended in it.
    bool Resume(std::uint32_t slot);
    void End(std::uint32_t slot);
    void LinkToOwner(std::uint32_t slot, Component& owner);
    void UnlinkFromOwner(std::uint32_t slot);
    void SetWait(std::uint32_t index, WaitKind kind, double seconds) {
        Slot& slot = _slots[index];
        slot.wait = kind;
        slot.waitSeconds = seconds;
        slot.waitFrame = Time::FrameCount();
    }
    bool IsCurrent(const OrderEntry& entry) const;
    // Files a routine that has just stepped under the wait it is in now.
    // Inline: nearly every step ends waiting for the next frame, filed last.
    void File(const OrderEntry& entry, std::vector<OrderEntry>& nextFrame) {
        const bool youngest = nextFrame.empty() || nextFrame.back().order < entry.order;
        if (youngest && _slots[entry.slot].wait != WaitKind::Seconds) {
            nextFrame.push_back(entry);
            return;
        }
        FileOutOfTurn(entry, nextFrame);
    }
    // A routine asleep, or one filed before an older routine it started.
    void FileOutOfTurn(const OrderEntry& entry, std::vector<OrderEntry>& nextFrame);
    // Moves the waits for seconds that end this frame to _due, in start order.
    void WakeSleepers(std::uint64_t frame, double delta);
    // Drops the runs' ended waits from _sleeping once they fill most of it.
    void SqueezeSleepers();
    // Asks for the slot and the frame of routines a few places further down
    // the next-frame list than `next`.
    void PrefetchAhead(std::size_t next) const;

    std::vector<Slot> _slots = std::vector<Slot>(1);  // slot 0 means "none"
    std::vector<OwnerLinks> _links = std::vector<OwnerLinks>(1);  // by slot
    std::vector<std::uint32_t> _freeSlots;
    std::vector<OrderEntry> _nextFrame;  // in start order
    std::vector<OrderEntry> _nextFrameAfterPass;  // the next pass's list, while a pass runs
    std::vector<OrderEntry> _startedInPass;  // started by a routine: they follow every older one
    std::vector<OrderEntry> _due;
    std::vector<Sleeper> _sleeping;  // the runs of _sleepers, oldest first
    std::vector<Sleepers> _sleepers;  // by frame
    std::size_t _sleepingCount = 0;  // in the runs
    std::uint64_t _nextOrder = 0;
    std::size_t _runningCount = 0;
    bool _inPass = false;

    friend struct WaitForSeconds;
    friend struct WaitForNextFrame;
};

inline void WaitForNextFrame::await_suspend(Routine::Handle handle) const noexcept {
    RoutineScheduler::Get().SetWait(handle.promise().slot, RoutineScheduler::WaitKind::NextFrame, 0.0);
}

}  // namespace engine
