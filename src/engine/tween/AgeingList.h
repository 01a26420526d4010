#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One kind of look that follows from its age alone (a burst that grows and
// fades, a flash that eases out), kept by its kind in a dense list of
// records: see AgeingRecords, and DeferredLooks for looks worked out only
// when they are read.
class AgeingGroup {
public:
    // One frame of ages, in the tween stage of frame `frame`.
    virtual void Advance(double deltaTime, std::uint64_t frame) = 0;
    // Every record ends at once, unshown (tests, a reset).
    virtual void Clear() = 0;

protected:
    ~AgeingGroup() = default;
};

// The groups of age-driven looks that the tween stage ages once a frame,
// after the tweens: one record per showing instead of a tween per property,
// with nothing made or killed per showing. Ages follow the tweens' clock.
class AgeingList {
public:
    static AgeingList& Get();

    void AddGroup(AgeingGroup& group);
    void RemoveGroup(AgeingGroup& group);
    void Advance(double deltaTime, std::uint64_t frame);
    void Clear();
    // The first frame a look started now ages in: this frame's stage when
    // started before it, the next frame's when started inside it.
    std::uint64_t FirstAgeingFrame() const;

private:
    std::vector<AgeingGroup*> _groups;
    bool _stageRunning = false;

    friend class TweenSystem;
};

}  // namespace engine
