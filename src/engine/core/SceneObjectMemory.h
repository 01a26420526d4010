#pragma once

#include <cstddef>

#include "engine/core/HugePageSlab.h"

namespace engine {

// Memory for scene objects. Blocks start on a cache line and come from slabs
// handed out in order, so the objects of one clone (a fighter's joints, say)
// lie side by side instead of all over the heap, and each object's transform
// sits on the lines its layout was made for. Freed blocks are reused; slabs
// are never returned. Main thread only, like everything else.
class SceneObjectMemory {
public:
    static constexpr std::size_t kLine = kCacheLine;

    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
};

}  // namespace engine
