#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ReserveAtLeast.h"
#include "engine/tween/AgeingList.h"

namespace engine {

// The playing looks of one kind, each a plain record that holds everything
// its showing reads: the stage streams through the records and touches only
// what each one writes, with no call through a base class and no visit to
// the object that started it. A Look provides
//
//     bool Show(double deltaTime);                 // one frame older; false once it showed its last
//     void Prefetch(double deltaTime) const;       // asks the cache for what that Show will write
//
// The records keep the order they were started in, and the walk squeezes
// out the ended ones as it goes: looks started together (the pieces of one
// effect, effects handed out one after another) stay side by side, and so,
// mostly, does what they write. The starter keeps a place (usually a
// member) that names its record; the list sets it to kNotPlaying when the
// look ends and never writes it otherwise, so records move freely. Looks
// never run game code: a look cannot start or stop another.
template <class Look>
class AgeingRecords final : public AgeingGroup {
public:
    static constexpr std::uint32_t kNotPlaying = 0xffffffffu;

    AgeingRecords() { AgeingList::Get().AddGroup(*this); }
    ~AgeingRecords() { AgeingList::Get().RemoveGroup(*this); }

    // The process's one list of this kind of look. It is never destroyed:
    // objects that outlive main's return, such as the templates in the asset
    // cache, stop their looks from their destructors at exit.
    static AgeingRecords& Playing() {
        static auto* const records = new AgeingRecords();
        return *records;
    }
    AgeingRecords(const AgeingRecords&) = delete;
    AgeingRecords& operator=(const AgeingRecords&) = delete;

    // Plays `look` from frame `firstFrame` on, in place of what `place` named.
    void Start(const Look& look, std::uint32_t& place, std::uint64_t firstFrame) {
        assert(!_walking && "a look started another");
        if (place != kNotPlaying) {
            Record& record = _records[_indexOfName[place]];
            record.look = look;
            record.firstFrame = firstFrame;
            return;
        }
        place = NewName();
        _indexOfName[place] = static_cast<std::uint32_t>(_records.size());
        _records.push_back({look, firstFrame, &place, place});
        ++_playing;
    }

    // The record stays, blank, until the next walk squeezes it out.
    void Stop(std::uint32_t& place) {
        if (place == kNotPlaying) return;
        assert(!_walking && "a look stopped another");
        _records[_indexOfName[place]].place = nullptr;
        _freeNames.push_back(place);
        place = kNotPlaying;
        --_playing;
    }

    // The playing look `place` names, or null.
    Look* Find(std::uint32_t place) {
        return place == kNotPlaying ? nullptr : &_records[_indexOfName[place]].look;
    }
    std::size_t Count() const { return _playing; }

    // Room for one more look that may play, kept by its owner (LookRoom).
    // A look restarted before the walk has passed leaves a blank record
    // behind, so the records get room for two per look.
    void AddRoom() {
        ++_room;
        ReserveAtLeast(_records, 2 * _room);
        ReserveAtLeast(_indexOfName, _room);
        ReserveAtLeast(_freeNames, _room);
    }
    void RemoveRoom() { --_room; }

    void Advance(double deltaTime, std::uint64_t frame) override {
        _walking = true;
        // What the records write lies all over the heap: asking a few records
        // ahead overlaps the misses instead of queueing one per record.
        constexpr std::size_t kAhead = 8;
        const std::size_t count = _records.size();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count && _records[i + kAhead].firstFrame <= frame)
                _records[i + kAhead].look.Prefetch(deltaTime);
            Record& record = _records[i];
            if (!record.place) continue;
            if (record.firstFrame <= frame && !record.look.Show(deltaTime)) {
                *record.place = kNotPlaying;
                _freeNames.push_back(record.name);
                --_playing;
                continue;
            }
            if (kept != i) {
                _records[kept] = record;
                _indexOfName[record.name] = static_cast<std::uint32_t>(kept);
            }
            ++kept;
        }
        _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(kept), _records.end());
        _walking = false;
    }

    void Clear() override {
        for (Record& record : _records) {
            if (record.place) *record.place = kNotPlaying;
        }
        _records.clear();
        _indexOfName.clear();
        _freeNames.clear();
        _playing = 0;
        _walking = false;
    }

private:
    struct Record {
        Look look;
        std::uint64_t firstFrame;
        std::uint32_t* place;  // null: stopped, waiting to be squeezed out
        std::uint32_t name;    // what `place` holds: its entry in _indexOfName
    };

    std::uint32_t NewName() {
        if (_freeNames.empty()) {
            _indexOfName.push_back(0);
            return static_cast<std::uint32_t>(_indexOfName.size() - 1);
        }
        const std::uint32_t name = _freeNames.back();
        _freeNames.pop_back();
        return name;
    }

    std::vector<Record> _records;
    std::vector<std::uint32_t> _indexOfName;
    std::vector<std::uint32_t> _freeNames;
    std::size_t _playing = 0;
    std::size_t _room = 0;  // the looks that may play at once
    bool _walking = false;
};

}  // namespace engine
