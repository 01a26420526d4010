#include "engine/core/PooledMemory.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/HugePageSlab.h"

namespace engine {

#if defined(KORVO_POOLS_ON_HEAP)
void* PooledMemory::Allocate(std::size_t size) {
    return LineAlignedFromHeap(size);
}
void PooledMemory::Release(void* block, std::size_t) noexcept {
    LineAlignedToHeap(block);
}
#else
namespace {

std::size_t Lines(std::size_t size) {
    return std::max<std::size_t>(1, (size + PooledMemory::kLine - 1) / PooledMemory::kLine);
}

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::size_t made = 0;
};

// Line by line up to eight lines, where most objects fall, then doubling,
// which is how vectors grow.
constexpr std::size_t kLineClasses = 8;
constexpr std::size_t kClasses = kLineClasses +
                                 std::bit_width(PooledMemory::kLargestPooled / PooledMemory::kLine) -
                                 std::bit_width(kLineClasses);

std::size_t ClassOf(std::size_t size) {
    const std::size_t lines = Lines(size);
    if (lines <= kLineClasses) return lines - 1;
    return kLineClasses - 1 + std::bit_width(lines - 1) - std::bit_width(kLineClasses - 1);
}

std::size_t BlockSize(std::size_t sizeClass) {
    if (sizeClass < kLineClasses) return (sizeClass + 1) * PooledMemory::kLine;
    return (kLineClasses << (sizeClass + 1 - kLineClasses)) * PooledMemory::kLine;
}

std::array<SizeClass, kClasses> g_classes;
char* g_cursor = nullptr;
char* g_end = nullptr;
std::size_t g_slabBytes = 0;

// Classes share slabs, so that a class holding a few blocks does not hold a
// huge page of its own. Slabs grow with all taken before them.
char* Carve(std::size_t bytes) {
    if (static_cast<std::size_t>(g_end - g_cursor) < bytes) {
        const std::size_t slab = WholeHugePages(std::max(bytes, g_slabBytes));
        g_cursor = NewHugePageSlab(slab);
        g_end = g_cursor + slab;
        g_slabBytes += slab;
    }
    char* run = g_cursor;
    g_cursor += bytes;
    return run;
}

// As many blocks as the class has made so far, so that a crowd's fill up
// takes few runs, and at least enough to be worth a run.
void Refill(SizeClass& sizeClass, std::size_t blockSize) {
    constexpr std::size_t kSmallestRun = 64 << 10;
    const std::size_t count = std::clamp(sizeClass.made, kSmallestRun / blockSize, kHugePage / blockSize);
    char* run = Carve(count * blockSize);
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(run + i * blockSize);
        block->next = sizeClass.free;
        sizeClass.free = block;
    }
    sizeClass.made += count;
}

}  // namespace

void* PooledMemory::Allocate(std::size_t size) {
    if (size > kLargestPooled) return LineAlignedFromHeap(size);
    const std::size_t index = ClassOf(size);
    SizeClass& sizeClass = g_classes[index];
    if (!sizeClass.free) Refill(sizeClass, BlockSize(index));
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    return block;
}

void PooledMemory::Release(void* block, std::size_t size) noexcept {
    if (size > kLargestPooled) {
        LineAlignedToHeap(block);
        return;
    }
    SizeClass& sizeClass = g_classes[ClassOf(size)];
    auto* freeBlock = static_cast<FreeBlock*>(block);
    freeBlock->next = sizeClass.free;
    sizeClass.free = freeBlock;
}
#endif

}  // namespace engine
