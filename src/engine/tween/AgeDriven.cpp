/*
 * Enters and leaves the shared AgeingList; restarting removes the old entry first, so an item
 * never holds two.
 */
#include "engine/tween/AgeDriven.h"

#include "engine/tween/AgeingList.h"

namespace engine {

AgeDriven::~AgeDriven() { StopAgeing(); }

void AgeDriven::StartAgeing() {
    AgeingList& list = AgeingList::Get();
    if (IsAgeing()) list.Remove(*this);
    list.Add(*this);
}

void AgeDriven::StopAgeing() {
    if (IsAgeing()) AgeingList::Get().Remove(*this);
}

}  // namespace engine
