#include "engine/core/SceneObjectMemory.h"

#include <algorithm>

#include "engine/core/HugePageSlab.h"

namespace engine {

#if defined(KORVO_POOLS_ON_HEAP)
// Under the address sanitizer every object goes to the heap, so that one
// touched after it was freed is caught instead of hidden by reuse.
void* SceneObjectMemory::Allocate(std::size_t size) { return LineAlignedFromHeap(size); }
void SceneObjectMemory::Release(void* block, std::size_t) noexcept { LineAlignedToHeap(block); }
#else
namespace {

std::size_t Rounded(std::size_t size) {
    return (size + SceneObjectMemory::kLine - 1) / SceneObjectMemory::kLine * SceneObjectMemory::kLine;
}

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* g_free = nullptr;
std::size_t g_blockSize = 0;  // every scene object has the same size
std::size_t g_made = 0;

}  // namespace

void* SceneObjectMemory::Allocate(std::size_t size) {
    if (g_blockSize == 0) g_blockSize = Rounded(size);
    if (Rounded(size) != g_blockSize) return LineAlignedFromHeap(size);
    if (!g_free) {
        // As large as all made before: a crowd's objects come in a few slabs.
        const std::size_t wanted = std::max(g_made * g_blockSize, kHugePage);
        const std::size_t bytes = WholeHugePages(wanted);
        const std::size_t count = bytes / g_blockSize;
        char* slab = NewHugePageSlab(bytes);
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * g_blockSize);
            block->next = g_free;
            g_free = block;
        }
        g_made += count;
    }
    FreeBlock* block = g_free;
    g_free = block->next;
    return block;
}

void SceneObjectMemory::Release(void* block, std::size_t size) noexcept {
    if (Rounded(size) != g_blockSize) {
        LineAlignedToHeap(block);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = g_free;
    g_free = freeBlock;
}
#endif

}  // namespace engine
