#include "engine/core/HugePageSlab.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace engine {

char* NewHugePageSlab(std::size_t bytes) {
    void* slab = ::operator new(bytes, std::align_val_t(kHugePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(slab, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<char*>(slab);
}

}  // namespace engine
