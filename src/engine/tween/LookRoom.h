#pragma once

namespace engine {

// Holds room in a list of playing looks (AgeingRecords, DeferredLooks) for
// one look, for as long as its owner lives: an owner keeps one as a member
// beside the place of its look. The lists are then sized as their owners
// are made, which happens while a match loads or a pool grows, and a look
// that starts in a steady frame, however many are playing, finds its room.
template <class List>
class LookRoom {
public:
    LookRoom() { List::Playing().AddRoom(); }
    LookRoom(const LookRoom&) : LookRoom() {}
    LookRoom& operator=(const LookRoom&) { return *this; }
    ~LookRoom() { List::Playing().RemoveRoom(); }
};

}  // namespace engine
