#pragma once

#include <cstdint>

namespace engine {

// Four floats side by side, in the vector extension that every compiler of
// the engine (native and web) accepts, and the same four lanes as bits, for
// masks and shuffles that move bits without touching a value.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::uint32_t __attribute__((vector_size(16)));

}  // namespace engine
