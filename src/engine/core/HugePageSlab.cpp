/*
 * Hands out aligned memory: slabs on huge pages and single blocks on cache lines.
 */
#include "engine/core/HugePageSlab.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

char* NewHugePageSlab(std::size_t bytes) {
    void* slab = ::operator new(bytes, std::align_val_t(kHugePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: the result is ignored, and the slab works on ordinary pages too.
    madvise(slab, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(slab);
}

void* LineAlignedFromHeap(std::size_t size) {
    // 65 bytes take two lines, 0 bytes one.
    const std::size_t lines = size == 0 ? 1 : (size + kCacheLine - 1) / kCacheLine;
    return ::operator new(kCacheLine * lines, std::align_val_t(kCacheLine));
}

void LineAlignedToHeap(void* block) noexcept {
    ::operator delete(block, std::align_val_t(kCacheLine));
}

}  // namespace engine
