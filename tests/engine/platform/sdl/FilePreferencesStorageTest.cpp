/*
 * Runs Preferences against real files in a temporary folder and checks what survives crashes,
 * damage and a folder that can't be written. Values go in through SetInt and Flush and are read
 * back after a Reload, so the checks see the disk and not what is still in memory. Preferences and
 * the crash switch are static, so the fixture sets the folder before each test and clears the
 * switch after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/sdl/FilePreferencesStorage.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::FilePreferencesStorage;
using engine::Preferences;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop's preferences file in a folder of its own.
class FilePreferencesStorageTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ErrorReport::SetQuiet(true);
        folder = TempDir() / "saved";
        // The folder is only named, not created: the first save has to make it.
        Preferences::SetDirectory(folder);
    }
    void TearDown() override {
        // Must be cleared even when a test stops halfway, or later saves in the same process would
        // go on failing.
        FilePreferencesStorage::SimulateCrashBeforeRename(false);
        EngineFixture::TearDown();
    }
    fs::path File() const { return FilePreferencesStorage::FileIn(folder); }
    void WriteFile(const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(File(), std::ios::binary) << text;
        // The text went past Preferences straight to the file, so it has to be read in anew; this
        // is also the moment when damage is found.
        Preferences::Reload();
    }
    bool SaveBest(int value) {
        // The value stays set in memory even when Flush returns false.
        Preferences::SetInt("best", value);
        return Preferences::Flush();
    }
    int StoredBest() {
        Preferences::Reload();
        // No test saves -1, so a lost value can't pass for a stored one.
        return Preferences::GetInt("best", -1);
    }

    fs::path folder;
};

TEST_F(FilePreferencesStorageTest, ACrashBetweenWriteAndRenameKeepsTheOldValueAndBlocksNothing) {
    ASSERT_TRUE(SaveBest(3));
    FilePreferencesStorage::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(SaveBest(5));
    FilePreferencesStorage::SimulateCrashBeforeRename(false);
    // Memory held 5 after the failed save; the reload brings back the 3 on disk.
    EXPECT_EQ(StoredBest(), 3);
    EXPECT_TRUE(SaveBest(5));
    EXPECT_EQ(StoredBest(), 5);
}

TEST_F(FilePreferencesStorageTest, LeftoversOfInterruptedWritesAreSweptAndNeverBlockASave) {
    // A folder with something in it can't be deleted by a plain file remove, which makes it the
    // hardest leftover to sweep.
    fs::create_directories(folder / "preferences.json.tmp" / "inside");
    std::ofstream(folder / "preferences.json.tmp" / "inside" / "file") << "x";
    std::ofstream(folder / "preferences.json.tmp-a1b2c3") << "{\"best\": 1";
    ASSERT_TRUE(SaveBest(6));
    EXPECT_EQ(StoredBest(), 6);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "preferences.json");
    }
}

TEST_F(FilePreferencesStorageTest, DamagedFilesAreRenamedAsideNeverOverEachOther) {
    WriteFile("first damaged");
    // WriteFile has already reloaded, so the damaged file has left its place before any save.
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(SaveBest(2));
    WriteFile("second damaged");
    ASSERT_TRUE(SaveBest(3));
    EXPECT_EQ(ReadFile(folder / "preferences.damaged.json"), "first damaged");
    EXPECT_EQ(ReadFile(folder / "preferences.damaged-2.json"), "second damaged");
    EXPECT_EQ(StoredBest(), 3);
}

TEST_F(FilePreferencesStorageTest, AFolderInThePlaceOfTheFileIsMovedAsideWhole) {
    fs::create_directories(File() / "odd");
    Preferences::Reload();
    EXPECT_EQ(Preferences::Health(), engine::PreferencesHealth::KeptAside);
    EXPECT_TRUE(fs::is_directory(folder / "preferences.damaged.json" / "odd"));
    ASSERT_TRUE(SaveBest(4));
    EXPECT_EQ(StoredBest(), 4);
}

TEST_F(FilePreferencesStorageTest, AFolderThatCannotBeWrittenGivesOneWarningAndTheGameGoesOn) {
    // A file where the folder should be: nothing can ever be created in it.
    std::ofstream(TempDir() / "blocked") << "not a folder";
    Preferences::SetDirectory(TempDir() / "blocked");
    // Only the increase is checked, so warnings counted earlier don't matter.
    const int warnings = engine::ErrorReport::WarningCount();
    EXPECT_FALSE(SaveBest(1));
    EXPECT_FALSE(SaveBest(2));
    EXPECT_EQ(engine::ErrorReport::WarningCount(), warnings + 1);
    EXPECT_EQ(Preferences::Health(), engine::PreferencesHealth::NotSaving);
    // Nothing reached the disk, yet the running game still sees its latest value.
    EXPECT_EQ(Preferences::GetInt("best"), 2);
}

}  // namespace
