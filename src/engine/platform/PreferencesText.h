#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

using PreferenceValues = std::map<std::string, int, std::less<>>;

// The stored form of the preferences, the same on every platform: one JSON
// object of 32-bit integers by key.
struct PreferencesReading {
    // The entries that can be used; those that cannot are left out.
    PreferenceValues values;
    // Empty when the text was sound; otherwise what is wrong with it, in a
    // few words, and the stored copy is to be kept aside, not overwritten.
    std::string problem;
};

PreferencesReading ReadPreferencesText(std::string_view text);
std::string WritePreferencesText(const PreferenceValues& values);

}  // namespace engine
