#include "engine/core/SceneObjectMemory.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// The address sanitizer's own macro under GCC, its feature test under clang.
#if defined(__SANITIZE_ADDRESS__)
#define KORVO_SCENE_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVO_SCENE_OBJECTS_ON_HEAP 1
#endif
#endif

namespace engine {
namespace {

std::size_t Rounded(std::size_t size) {
    return (size + SceneObjectMemory::kLine - 1) / SceneObjectMemory::kLine * SceneObjectMemory::kLine;
}

void* Aligned(std::size_t size) { return ::operator new(Rounded(size), std::align_val_t(SceneObjectMemory::kLine)); }
void FreeAligned(void* block) { ::operator delete(block, std::align_val_t(SceneObjectMemory::kLine)); }

}  // namespace

#if defined(KORVO_SCENE_OBJECTS_ON_HEAP)
// Under the address sanitizer every object goes to the heap, so that one
// touched after it was freed is caught instead of hidden by reuse.
void* SceneObjectMemory::Allocate(std::size_t size) { return Aligned(size); }
void SceneObjectMemory::Release(void* block, std::size_t) noexcept { FreeAligned(block); }
#else
namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// A crowd's objects fill tens of megabytes and are all visited every frame:
// on small pages nearly every visit also misses the address translation
// cache. Slabs are whole huge pages, laid on huge pages where the system
// offers them on request.
char* NewSlab(std::size_t bytes) {
    void* slab = ::operator new(bytes, std::align_val_t(kHugePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(slab, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(slab);
}

FreeBlock* g_free = nullptr;
std::size_t g_blockSize = 0;  // every scene object has the same size
std::size_t g_made = 0;

}  // namespace

void* SceneObjectMemory::Allocate(std::size_t size) {
    if (g_blockSize == 0) g_blockSize = Rounded(size);
    if (Rounded(size) != g_blockSize) return Aligned(size);
    if (!g_free) {
        // As large as all made before: a crowd's objects come in a few slabs.
        const std::size_t wanted = std::max(g_made * g_blockSize, kHugePage);
        const std::size_t bytes = (wanted + kHugePage - 1) / kHugePage * kHugePage;
        const std::size_t count = bytes / g_blockSize;
        char* slab = NewSlab(bytes);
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
        FreeAligned(block);
        return;
    }
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = g_free;
    g_free = freeBlock;
}
#endif

}  // namespace engine
