#pragma once

#include <cstddef>

// The address sanitizer's own macro under GCC, its feature test under clang.
// Pools built on these slabs hand every block to the heap under it instead,
// so that a block touched after it was freed is caught, not hidden by reuse.
#if defined(__SANITIZE_ADDRESS__)
#define KORVO_POOLS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVO_POOLS_ON_HEAP 1
#endif
#endif

namespace engine {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// `bytes` (a whole number of huge pages) of memory that is never returned,
// starting on a huge page. A crowd's objects fill tens of megabytes and are
// all visited every frame: on small pages nearly every visit also misses the
// address translation cache, so the slab is laid on huge pages where the
// system offers them on request.
char* NewHugePageSlab(std::size_t bytes);

// `bytes` rounded up to whole huge pages.
constexpr std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

inline constexpr std::size_t kCacheLine = 64;

// A block of whole cache lines from the ordinary heap, starting on a line:
// where a pool does not pool (a size it does not take, or everything under
// the address sanitizer), its blocks still keep the lines to themselves.
void* LineAlignedFromHeap(std::size_t size);
void LineAlignedToHeap(void* block) noexcept;

}  // namespace engine
