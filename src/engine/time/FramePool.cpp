#include "engine/time/FramePool.h"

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
    if (FreeBlock* block = g_freeLists[sizeClass]) {
        g_freeLists[sizeClass] = block->next;
        return block;
    }
    return ::operator new(sizeClass * kGranule);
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
