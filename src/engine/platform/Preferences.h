#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Integers by string key, kept in one JSON file in the platform's folder for
// saved data. Writes stay in memory until Flush, which writes a temporary
// file, syncs it to disk and renames it over the old one: a crash at any
// moment leaves either the old file or the new one, never a torn one.
class Preferences {
public:
    // Tests and --prefs-dir point the store elsewhere; this forgets what was read.
    static void SetDirectory(std::filesystem::path directory);
    static std::filesystem::path Directory();
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // Returns false (and warns) when the file could not be written.
    static bool Flush();
    // Reads the file again as a fresh start of the game would.
    static void Reload();

    // Lets a test stop Flush between writing the temporary file and renaming
    // it, as a crash would.
    static void SimulateCrashBeforeRename(bool crash);
};

}  // namespace engine
