#pragma once

#include <cstddef>

#include "engine/core/HugePageSlab.h"

namespace engine {

// Memory for the many small things a crowd owns and visits every frame
// (components, say), in size classes carved from huge-page slabs. Every
// block starts on a cache line, so no two blocks share one. Blocks of one
// class are reused once freed; slabs are never returned, and a slab is only
// taken when a class runs dry, so steady frames never reach the heap.
// Blocks larger than the largest class come from the heap. Main thread only,
// like everything else.
class PooledMemory {
public:
    static constexpr std::size_t kLine = kCacheLine;
    static constexpr std::size_t kLargestPooled = 8192;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;
};

}  // namespace engine
