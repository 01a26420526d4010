#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// The engine and the game's types as a headless run has them, over the
// shipped content, with stderr quiet and saved data kept in memory. Once per
// process; every target calls it first.
void SetUpOnce();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a finding: a property the target checks does not hold.
[[noreturn]] void Broken(const char* what);

}  // namespace fuzz
