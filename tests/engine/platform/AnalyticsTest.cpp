/*
 * Follows the analytics start record from memory to disk: Initialise queues it, Flush appends it
 * to the file, and Reset stands in for a new start of the app.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"

namespace {

// A missing file fails the first read and gives an empty list, so a size check on the result also
// shows that the file exists.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The analytics file lives in the preferences directory, so this keeps the test's records
        // in the temporary folder.
        engine::Preferences::SetDirectory(TempDir() / "saved");
        engine::Analytics::Reset();
    }
    void TearDown() override {
        engine::Analytics::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(AnalyticsTest, OneStartRecordPerStartUpWrittenOnlyWhenFlushed) {
    EXPECT_FALSE(engine::Analytics::IsInitialised());
    engine::Analytics::Initialise();
    engine::Analytics::Initialise();
    EXPECT_TRUE(engine::Analytics::IsInitialised());
    ASSERT_EQ(engine::Analytics::PendingRecords().size(), 1u);
    EXPECT_NE(engine::Analytics::PendingRecords()[0].find("\"event\":\"start\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(engine::Analytics::FilePath())) << "start-up does not touch the disk";
    EXPECT_EQ(engine::Analytics::FilePath().parent_path(), engine::Preferences::Directory());

    ASSERT_TRUE(engine::Analytics::Flush());
    EXPECT_TRUE(engine::Analytics::PendingRecords().empty());
    // The queue is empty by now, yet a repeated call must not queue a second record: the file
    // still has one line after the next flush.
    engine::Analytics::Initialise();
    EXPECT_TRUE(engine::Analytics::Flush());
    EXPECT_EQ(Lines(engine::Analytics::FilePath()).size(), 1u);

    engine::Analytics::Reset();  // the next start of the app adds its own line
    engine::Analytics::Initialise();
    ASSERT_TRUE(engine::Analytics::Flush());
    const std::vector<std::string> lines = Lines(engine::Analytics::FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // Only the first 25 characters have to agree between two starts; the rest of the line is left
    // unchecked.
    EXPECT_EQ(lines[1].substr(0, 25), lines[0].substr(0, 25));
}

}  // namespace
