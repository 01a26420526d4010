#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class PreferencesStorage;

// How much the player can trust the saved preferences this run.
enum class PreferencesHealth {
    Sound,
    // The stored copy was damaged; it is kept aside and the store started afresh.
    KeptAside,
    // Nothing can be saved: the storage refuses writes, or a damaged copy
    // could not be moved aside and must not be written over.
    NotSaving,
};

// Integers by string key, kept by the platform's storage (a file in the
// folder for saved data on a desktop). Writes stay in memory until Flush.
// A stored copy that cannot be used (unreadable, garbled, wrong shape, a
// value that is no 32-bit integer) is never written over: it is kept aside
// under a name of its own, with one warning, and the store starts without it.
class Preferences {
public:
    // Tests and --prefs-dir point the store elsewhere; this forgets what was read.
    static void SetDirectory(std::filesystem::path directory);
    static std::filesystem::path Directory();
    // Another storage than the platform's; this forgets what was read.
    static void SetStorage(std::unique_ptr<PreferencesStorage> storage);

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    // Writes what changed since the last read or write. Returns false when
    // nothing could be written; the first failure in a row warns.
    static bool Flush();
    // Reads the stored copy again as a fresh start of the game would.
    static void Reload();

    // For a caller that finds a value it cannot use (a score below zero):
    // keeps the stored copy aside as if it were damaged. Does nothing once
    // the copy read at start-up has been replaced or kept aside already.
    static void KeepStoredCopyAside(std::string_view reason);
    static PreferencesHealth Health();
};

}  // namespace engine
