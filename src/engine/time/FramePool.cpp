#include "engine/time/FramePool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/HugePageSlab.h"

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

// Memory made ready by Reserve, from which slabs are cut first.
[[maybe_unused]] char* g_ready = nullptr;
[[maybe_unused]] std::size_t g_readyBytes = 0;
[[maybe_unused]] std::size_t g_slabBytes = 0;  // in every slab made so far

[[maybe_unused]] char* NewSlab(std::size_t bytes) {
    g_slabBytes += bytes;
    if (bytes > g_readyBytes) return static_cast<char*>(::operator new(bytes));
    char* slab = g_ready;
    g_ready += bytes;
    g_readyBytes -= bytes;
    return slab;
}

[[maybe_unused]] std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every frame goes to the heap, so that a routine
// touched after its end is caught instead of hidden by reuse.
void* FramePool::Allocate(std::size_t size) { return ::operator new(size); }
void FramePool::Release(void* block, std::size_t) noexcept { ::operator delete(block); }
void FramePool::Reserve(std::size_t) {}
#else
void* FramePool::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClassCount) return ::operator new(size);
    if (!g_freeLists[sizeClass]) {
        const std::size_t blockSize = sizeClass * kGranule;
        const std::size_t count = std::max(kFirstSlab, g_madeCounts[sizeClass]);
        // Slabs are never returned: their blocks go round the free list for good.
        char* slab = NewSlab(blockSize * count);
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

void FramePool::Reserve(std::size_t bytes) {
    // Slabs made before go round their free lists for good, so they count:
    // match after match of the same crowd reserves nothing more.
    if (bytes <= g_slabBytes + g_readyBytes) return;
    // What is left of a smaller earlier reserve stays unused: a larger crowd
    // now takes the place of the one it was made for. The new one lies on
    // huge pages, like the crowd's other memory visited every frame.
    g_readyBytes = WholeHugePages(bytes - g_slabBytes);
    g_ready = NewHugePageSlab(g_readyBytes);
}
#endif

}  // namespace engine
