#include "engine/time/FramePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

[[maybe_unused]] constexpr std::size_t kGranule = 64;
constexpr std::size_t kClassCount = 32;  // pooled up to 2 KiB; larger frames use the heap directly

struct FreeBlock {
    FreeBlock* next;
};

[[maybe_unused]] FreeBlock* g_freeLists[kClassCount] = {};
[[maybe_unused]] std::size_t g_madeCounts[kClassCount] = {};
// A crowd starts thousands of routines of one kind within a few frames:
// blocks come in slabs as large as all made before, so a class reaches its
// peak in a handful of allocations instead of one per routine.
[[maybe_unused]] constexpr std::size_t kFirstSlab = 16;

[[maybe_unused]] std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every frame goes to the heap, so that a routine
// touched after its end is caught instead of hidden by reuse.
void* FramePool::Allocate(std::size_t size) { return ::operator new(size); }
void FramePool::Release(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
void* FramePool::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) return ::operator new(size);
    if (!g_freeLists[sizeClass]) {
        const std::size_t blockSize = sizeClass * kGranule;
        const std::size_t count = std::max(kFirstSlab, g_madeCounts[sizeClass]);
        // Slabs are never returned: their blocks go round the free list for good.
        auto* slab = static_cast<char*>(::operator new(blockSize * count));
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
            block->next = g_freeLists[sizeClass];
            g_freeLists[sizeClass] = block;
        }
        g_madeCounts[sizeClass] += count;
    }
    FreeBlock* block = g_freeLists[sizeClass];
    g_freeLists[sizeClass] = block->next;
    return block;
}

void FramePool::Release(void* block, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) {
        ::operator delete(block);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = g_freeLists[sizeClass];
    g_freeLists[sizeClass] = freeBlock;
}
#endif

}  // namespace engine
