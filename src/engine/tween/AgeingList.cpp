#include "engine/tween/AgeingList.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

AgeingList& AgeingList::Get() {
    // Never destroyed, like the look lists it walks: a look list first asked
    // for by a destructor at exit still finds it.
    static auto* const list = new AgeingList();
    return *list;
}

void AgeingList::AddGroup(AgeingGroup& group) { _groups.push_back(&group); }

void AgeingList::RemoveGroup(AgeingGroup& group) { std::erase(_groups, &group); }

void AgeingList::Advance(double deltaTime, std::uint64_t frame) {
    for (AgeingGroup* group : _groups) group->Advance(deltaTime, frame);
}

void AgeingList::Clear() {
    for (AgeingGroup* group : _groups) group->Clear();
    _stageRunning = false;
}

std::uint64_t AgeingList::FirstAgeingFrame() const { return Time::FrameCount() + (_stageRunning ? 1 : 0); }

}  // namespace engine
