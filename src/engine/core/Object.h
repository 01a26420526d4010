#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Every scene object, transform and component has a slot in one table. A
// slot's generation moves on when its object is destroyed, so handles taken
// earlier fail their check instead of dangling (see Ref).
class ObjectTable {
public:
    static std::uint32_t Allocate();
    static void Kill(std::uint32_t slot);  // handles to the slot read as gone from now on
    static void Free(std::uint32_t slot);  // the slot may be reused
    static std::uint32_t Generation(std::uint32_t slot) { return Generations()[slot]; }
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        return Generations()[slot] == generation;
    }
    static std::size_t LiveCount();

private:
    static std::vector<std::uint32_t>& Generations();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsDestroyed() const { return _destroyed; }
    std::uint32_t Slot() const { return _slot; }
    std::uint32_t Generation() const { return _generation; }
    std::uint32_t InstanceId() const { return _slot; }

protected:
    // Marks the object gone for every handle; memory lives on until freed.
    void MarkDestroyed();

private:
    friend class Scene;

    std::uint32_t _slot;
    std::uint32_t _generation;
    bool _destroyed = false;
};

}  // namespace engine
