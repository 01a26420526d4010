#include "engine/core/Object.h"

namespace engine {
namespace {
// The table outlives every object: loaded templates keep their prototypes in
// static caches that are torn down at exit, after any static table would be.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<std::uint32_t>();
    return *slots;
}
std::size_t g_liveCount = 0;
}  // namespace

std::vector<std::uint32_t>& ObjectTable::Generations() {
    static auto* generations = new std::vector<std::uint32_t>{0};  // slot 0 is never handed out
    return *generations;
}

std::uint32_t ObjectTable::Allocate() {
    ++g_liveCount;
    if (!FreeSlots().empty()) {
        const std::uint32_t slot = FreeSlots().back();
        FreeSlots().pop_back();
        return slot;
    }
    Generations().push_back(1);
    return static_cast<std::uint32_t>(Generations().size() - 1);
}

void ObjectTable::Kill(std::uint32_t slot) { ++Generations()[slot]; }

void ObjectTable::Free(std::uint32_t slot) {
    --g_liveCount;
    FreeSlots().push_back(slot);
}

std::size_t ObjectTable::LiveCount() { return g_liveCount; }

Object::Object() : _slot(ObjectTable::Allocate()), _generation(ObjectTable::Generation(_slot)) {}

Object::~Object() {
    if (!_destroyed) ObjectTable::Kill(_slot);
    ObjectTable::Free(_slot);
}

void Object::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    ObjectTable::Kill(_slot);
}

}  // namespace engine
