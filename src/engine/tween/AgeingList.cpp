#include "engine/tween/AgeingList.h"

#include <exception>
#include <string>

#include "engine/core/Errors.h"
#include "engine/time/Time.h"
#include "engine/tween/AgeDriven.h"

namespace engine {

AgeingList& AgeingList::Get() {
    static AgeingList list;
    return list;
}

void AgeingList::Add(AgeDriven& item) {
    item._ageIndex = static_cast<std::uint32_t>(_entries.size());
    _entries.push_back({&item, 0.0, _stageRunning ? Time::FrameCount() + 1 : 0});
}

void AgeingList::Remove(AgeDriven& item) {
    const std::uint32_t index = item._ageIndex;
    item._ageIndex = AgeDriven::kNotAgeing;
    if (_walking) {
        _entries[index].item = nullptr;
        ++_holes;
        return;
    }
    RemoveAt(index);
}

void AgeingList::RemoveAt(std::uint32_t index) {
    if (index + 1 != _entries.size()) {
        _entries[index] = _entries.back();
        if (_entries[index].item) _entries[index].item->_ageIndex = index;
    }
    _entries.pop_back();
}

void AgeingList::Advance(double deltaTime, std::uint64_t frame) {
    _walking = true;
    // Entries added while walking (a look that starts another) wait for the next frame.
    const std::size_t count = _entries.size();
    // The items eight ahead, what they show four ahead: the misses overlap
    // instead of queueing one per entry.
    constexpr std::size_t kItemsAhead = 8;
    constexpr std::size_t kLooksAhead = 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kItemsAhead < count) {
            if (const AgeDriven* next = _entries[i + kItemsAhead].item) {
                // An item is usually a base of a larger object (a component's
                // own fields lie before it, the item's after): the lines around it.
                const char* at = reinterpret_cast<const char*>(next);
                for (int offset = -32; offset <= 96; offset += 64) __builtin_prefetch(at + offset);
            }
        }
        if (i + kLooksAhead < count) {
            if (const AgeDriven* next = _entries[i + kLooksAhead].item) next->PrefetchLook();
        }
        Entry& entry = _entries[i];
        if (!entry.item || entry.firstFrame > frame) continue;
        entry.age += deltaTime;
        AgeDriven* item = entry.item;
        const double age = entry.age;
        try {
            item->ShowAge(age);
        } catch (const std::exception& e) {
            ErrorReport::Error(std::string("ageing: ") + e.what());
            if (item->IsAgeing()) Remove(*item);
        }
    }
    _walking = false;
    CloseHoles();
}

void AgeingList::CloseHoles() {
    // The list has no order to keep: each hole takes the last entry, so only
    // the entries that move are told their new place. A hole taken from the
    // end leaves the hole where it was, to take the next last entry.
    for (std::size_t i = 0; _holes > 0 && i < _entries.size();) {
        if (_entries[i].item) {
            ++i;
            continue;
        }
        _entries[i] = _entries.back();
        _entries.pop_back();
        --_holes;
        if (i < _entries.size() && _entries[i].item) _entries[i].item->_ageIndex = static_cast<std::uint32_t>(i);
    }
    _holes = 0;
}

void AgeingList::Clear() {
    for (Entry& entry : _entries) {
        if (entry.item) entry.item->_ageIndex = AgeDriven::kNotAgeing;
    }
    _entries.clear();
    _holes = 0;
    _walking = false;
    _stageRunning = false;
}

}  // namespace engine
