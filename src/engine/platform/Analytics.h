#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The game's one analytics call: a start-up record. Nothing is sent anywhere;
// the record is kept in memory and appended to a file beside the preferences
// when the app shuts down or goes to the background, so start-up never waits
// on the disk.
class Analytics {
public:
    // Once per start-up; later calls do nothing.
    static void Initialise();
    static bool IsInitialised();
    // Records not yet written, one JSON object per line.
    static const std::vector<std::string>& PendingRecords();
    static std::filesystem::path FilePath();
    // Appends the pending records; false (and a warning) when the file cannot be written.
    static bool Flush();
    // As a fresh start of the app (tests).
    static void Reset();
};

}  // namespace engine
