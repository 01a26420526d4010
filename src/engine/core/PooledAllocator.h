#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/PooledMemory.h"

namespace engine {

// Lets a container keep its elements in PooledMemory, beside the objects
// that own it. Every instance shares the one pool, so any two compare equal.
template <class T>
class PooledAllocator {
public:
    static_assert(alignof(T) <= PooledMemory::kLine);
    using value_type = T;

    PooledAllocator() = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(PooledMemory::Allocate(count * sizeof(T))); }
    void deallocate(T* elements, std::size_t count) noexcept {
        PooledMemory::Release(elements, count * sizeof(T));
    }

    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using PooledVector = std::vector<T, PooledAllocator<T>>;

}  // namespace engine
