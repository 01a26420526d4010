#pragma once

#include <filesystem>

#include "engine/platform/PreferencesStorage.h"

namespace engine {

// The preferences as one file in a folder. A write goes to a fresh temporary
// file beside it, is synced to disk and renamed over the old file, so a
// crash at any moment leaves the old file or the new one, never a torn one;
// temporary files left by an interrupted write are swept away by the next.
// A damaged file is renamed to preferences.damaged.json (then -2, -3, ...)
// in the same folder.
class FilePreferencesStorage final : public PreferencesStorage {
public:
    explicit FilePreferencesStorage(std::filesystem::path directory);

    static std::filesystem::path FileIn(const std::filesystem::path& directory);

    Stored Read(std::size_t maxBytes) override;
    Outcome Write(std::string_view text) override;
    Outcome KeepAside() override;
    std::string Location() const override;

    // Lets a test stop a write between the temporary file and the rename, as
    // a crash would.
    static void SimulateCrashBeforeRename(bool crash);

private:
    void SweepLeftoverTemporaries() const;

    std::filesystem::path _directory;
    std::filesystem::path _file;
};

}  // namespace engine
