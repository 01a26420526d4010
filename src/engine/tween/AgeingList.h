#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class AgeDriven;

// The tween stage's list of playing AgeDriven things, in no particular
// order (each shows only its own look). Removal swaps the last entry in,
// except while the list is being walked: then the entry is blanked and the
// holes close after the walk.
class AgeingList {
public:
    static AgeingList& Get();

    void Add(AgeDriven& item);
    void Remove(AgeDriven& item);
    // One frame of ages, in the tween stage of frame `frame`.
    void Advance(double deltaTime, std::uint64_t frame);
    void Clear();
    std::size_t Count() const { return _entries.size() - _holes; }

private:
    struct Entry {
        AgeDriven* item;
        double age;
        std::uint64_t firstFrame;  // no ageing before this frame
    };

    void RemoveAt(std::uint32_t index);
    void CloseHoles();

    std::vector<Entry> _entries;
    std::size_t _holes = 0;
    bool _walking = false;
    bool _stageRunning = false;

    friend class TweenSystem;
};

}  // namespace engine
