#pragma once

#include <cstdint>

namespace bench {

// Counts every call of the global operator new in this process, so that a
// benchmark can show that a steady-state frame allocates nothing.
std::uint64_t AllocationCount();

class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

}  // namespace bench
