#pragma once

#include <cstddef>

namespace engine {

// Memory for coroutine frames. Frames come in a few sizes and are made and
// ended all the time (a pooled effect starts a timer each time it shows), so
// freed blocks are kept on per-size free lists and reused: once warm, starting
// a routine touches no heap. Main thread only, like everything else.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Release(void* block, std::size_t size) noexcept;
    // Makes `bytes` of frame memory ready at once (a match sizing itself for
    // its crowd): the blocks that routines reaching a new high need later
    // are cut from it instead of coming from the heap in a steady frame.
    static void Reserve(std::size_t bytes);
};

}  // namespace engine
