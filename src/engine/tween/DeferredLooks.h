#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/ReserveAtLeast.h"
#include "engine/core/Transform.h"
#include "engine/tween/AgeingList.h"

namespace engine {

// The playing looks of one kind whose every value follows from their age
// (see DeferredLook): the tween stage keeps their ages and ends them, and
// the looks work out what they show only when it is read or drawn.
//
// Looks that first age in the same frame have summed the same frame times
// ever since, so they share one age: a group of them, kept in a run of
// records in order of when they end, costs the stage one sum a frame and a
// look at the first few records. A record holds only its end and who it is;
// the look keeps its own numbers. A Look provides
//
//     double EarliestEnd() const;     // no younger age has ended; +inf or NaN: it never ends
//     bool HasEnded(double age) const;
//     void Finish(double age);        // shows its last look and lets go of what it drives
//     void Abandon();                 // lets go of what it drives, showing nothing more
//
// The starter keeps a place (usually a member) that names its record; the
// list sets it to kNotPlaying when the look ends and never writes it
// otherwise, so records move freely. Looks never run game code: a look
// cannot start or stop another.
template <class Look>
class DeferredLooks final : public AgeingGroup {
public:
    static constexpr std::uint32_t kNotPlaying = 0xffffffffu;

    DeferredLooks() { AgeingList::Get().AddGroup(*this); }
    ~DeferredLooks() { AgeingList::Get().RemoveGroup(*this); }
    DeferredLooks(const DeferredLooks&) = delete;
    DeferredLooks& operator=(const DeferredLooks&) = delete;

    // The process's one list of this kind of look. It is never destroyed:
    // objects that outlive main's return stop their looks from their
    // destructors at exit.
    static DeferredLooks& Playing() {
        static auto* const looks = new DeferredLooks();
        return *looks;
    }

    // Ages `look` from frame `firstFrame` on (or from the next stage, if
    // that frame's has run), in place of what `place` named. Returns its
    // group's age, which AgeOf takes.
    std::uint32_t Start(Look& look, std::uint32_t& place, std::uint64_t firstFrame) {
        assert(!_walking && "a look started another");
        Stop(place);
        const std::uint64_t frame = std::max(firstFrame, _agedFrame + 1);
        if (_groups.empty() || _groups.back().frame != frame) {
            assert((_groups.empty() || _groups.back().frame < frame) && "looks start in frame order");
            _groups.push_back({frame, NewAge(frame), _records.size(), _records.size(), false});
        }
        place = NewName();
        _indexOfName[place] = static_cast<std::uint32_t>(_records.size());
        _records.push_back({EndKey(look.EarliestEnd()), &look, &place, place});
        ++_groups.back().end;
        ++_playing;
        return _groups.back().age;
    }

    // The record stays, blank, until its group passes it or the records are squeezed.
    void Stop(std::uint32_t& place) {
        if (place == kNotPlaying) return;
        assert(!_walking && "a look stopped another");
        Record& record = _records[_indexOfName[place]];
        record.place = nullptr;
        record.look = nullptr;
        _freeNames.push_back(place);
        place = kNotPlaying;
        --_playing;
    }

    // The age of a look that plays (what its Start returned); null while
    // it has not aged yet. Looked up as the look is drawn, so it is kept
    // where it can be found at once.
    const double* AgeOf(std::uint32_t age) const {
        const Age& shared = _ages[age];
        return shared.firstFrame <= _agedFrame ? &shared.seconds : nullptr;
    }
    // Moves on at every stage in which looks aged: a look whose values were
    // worked out at the same count is up to date.
    std::uint64_t Stages() const { return _stages; }
    std::size_t Count() const { return _playing; }

    // Room for one more look that may play, kept by its owner (LookRoom).
    // Ended and stopped records stay until the list is squeezed, which
    // lets them reach twice the playing looks and some.
    void AddRoom() {
        ++_room;
        ReserveAtLeast(_records, 3 * _room + kSqueezeRoom);
        ReserveAtLeast(_indexOfName, _room);
        ReserveAtLeast(_freeNames, _room);
    }
    void RemoveRoom() { --_room; }

    void Advance(double deltaTime, std::uint64_t frame) override {
        _agedFrame = frame;
        if (_groups.empty()) return;
        // First, so that the looks ending now write after every world value
        // cached before.
        Transform::NoteDeferredLooksAged();
        _walking = true;
        ++_stages;
        std::size_t kept = 0;
        for (Group& group : _groups) {
            if (group.frame <= frame) {
                if (!group.sorted) Sort(group);
                _ages[group.age].seconds += deltaTime;
                EndEnded(group);
            }
            if (group.begin != group.end) {
                _groups[kept++] = group;
            } else {
                _freeAges.push_back(group.age);
            }
        }
        _groups.erase(_groups.begin() + static_cast<std::ptrdiff_t>(kept), _groups.end());
        Squeeze();
        _walking = false;
    }

    void Clear() override {
        for (Record& record : _records) {
            if (!record.place) continue;
            record.look->Abandon();
            *record.place = kNotPlaying;
        }
        _records.clear();
        _groups.clear();
        _ages.clear();
        _freeAges.clear();
        _indexOfName.clear();
        _freeNames.clear();
        _playing = 0;
        _agedFrame = 0;
        _walking = false;
    }

private:
    struct Record {
        double earliestEnd;
        Look* look;
        std::uint32_t* place;  // null: stopped or ended, waiting to be squeezed out
        std::uint32_t name;    // what `place` holds: its entry in _indexOfName
    };
    // The looks that first aged in one frame: a run of _records, put in
    // order of their ends before it first ages.
    struct Age {
        std::uint64_t firstFrame;
        double seconds;  // the frame times summed since, as each look would sum them
    };
    struct Group {
        std::uint64_t frame;
        std::uint32_t age;  // its entry in _ages
        std::size_t begin;  // the first record that may still play
        std::size_t end;
        bool sorted;
    };

    static constexpr std::size_t kSqueezeRoom = 256;

    // A look that never ends sorts last and is never looked at for its end.
    static double EndKey(double earliestEnd) {
        return std::isnan(earliestEnd) ? std::numeric_limits<double>::infinity() : earliestEnd;
    }

    void Sort(Group& group) {
        const auto first = _records.begin() + static_cast<std::ptrdiff_t>(group.begin);
        const auto last = _records.begin() + static_cast<std::ptrdiff_t>(group.end);
        std::sort(first, last,
                  [](const Record& a, const Record& b) { return a.earliestEnd < b.earliestEnd; });
        Rename(group.begin, group.end);
        group.sorted = true;
    }

    // Every look of the group that may have ended by now is asked; an end
    // is exact to the frame, however close two looks' ends lie.
    void EndEnded(Group& group) {
        const double age = _ages[group.age].seconds;
        // The looks lie all over the heap: asking for a few ahead overlaps
        // the misses instead of queueing one per look.
        constexpr std::size_t kAhead = 6;
        for (std::size_t i = group.begin; i < group.end && _records[i].earliestEnd <= age; ++i) {
            if (i + kAhead < group.end && _records[i + kAhead].look) Prefetch(_records[i + kAhead].look);
            Record& record = _records[i];
            if (!record.place || !record.look->HasEnded(age)) continue;
            record.look->Finish(age);
            *record.place = kNotPlaying;
            _freeNames.push_back(record.name);
            record.place = nullptr;
            record.look = nullptr;
            --_playing;
        }
        while (group.begin < group.end && !_records[group.begin].place) ++group.begin;
    }

    static void Prefetch(const Look* look) {
        const auto* bytes = reinterpret_cast<const char*>(look);
        for (std::size_t offset = 0; offset < sizeof(Look); offset += 64) __builtin_prefetch(bytes + offset);
    }

    // Drops the ended records once they fill most of the list.
    void Squeeze() {
        if (_records.size() < 2 * _playing + kSqueezeRoom) return;
        std::size_t to = 0;
        for (Group& group : _groups) {
            const std::size_t begin = to;
            for (std::size_t i = group.begin; i < group.end; ++i) {
                if (_records[i].place) _records[to++] = _records[i];
            }
            group.begin = begin;
            group.end = to;
            Rename(begin, to);
        }
        _records.resize(to);
    }

    void Rename(std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (_records[i].place) _indexOfName[_records[i].name] = static_cast<std::uint32_t>(i);
        }
    }

    std::uint32_t NewAge(std::uint64_t firstFrame) {
        if (_freeAges.empty()) {
            _ages.push_back({firstFrame, 0.0});
            return static_cast<std::uint32_t>(_ages.size() - 1);
        }
        const std::uint32_t age = _freeAges.back();
        _freeAges.pop_back();
        _ages[age] = {firstFrame, 0.0};
        return age;
    }

    std::uint32_t NewName() {
        if (_freeNames.empty()) {
            _indexOfName.push_back(0);
            return static_cast<std::uint32_t>(_indexOfName.size() - 1);
        }
        const std::uint32_t name = _freeNames.back();
        _freeNames.pop_back();
        return name;
    }

    std::vector<Record> _records;  // the runs of _groups, oldest first
    std::vector<Group> _groups;    // by frame
    std::vector<Age> _ages;        // the groups', where a look finds it
    std::vector<std::uint32_t> _freeAges;
    std::vector<std::uint32_t> _indexOfName;
    std::vector<std::uint32_t> _freeNames;
    std::size_t _playing = 0;
    std::size_t _room = 0;         // the looks that may play at once
    std::uint64_t _agedFrame = 0;  // the frame of the last stage
    std::uint64_t _stages = 0;
    bool _walking = false;
};

}  // namespace engine
