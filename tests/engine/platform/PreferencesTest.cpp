/*
 * Drives the static Preferences store against a storage held in memory, whose text, write count
 * and refusals the tests set and read directly. Reload plays the part of a restart: it drops
 * unflushed values and reads the stored text again. The tests follow Health through its three
 * states: Sound, KeptAside when a damaged copy was moved away, and NotSaving when nothing can be
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "engine/platform/Preferences.h"
#include "support/EngineFixture.h"
#include "support/MemoryPreferencesStorage.h"

namespace {

using engine::Preferences;
using engine::PreferencesHealth;

// The store's rules, on a storage in memory as a browser would keep it.
class PreferencesTest : public testing_support::EngineFixture {
protected:
    // Damaged stores and refused writes are expected here, so reports are silenced; the warning
    // count still rises and can be checked.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ErrorReport::SetQuiet(true);
    }
    // Puts the text in place without going through the store, so it does not count as a write,
    // then makes the store read it.
    void Store(const std::string& text) {
        preferences->text = text;
        Preferences::Reload();
    }
};

TEST_F(PreferencesTest, ValuesSurviveARestartOnlyAfterFlush) {
    EXPECT_FALSE(Preferences::HasKey("best"));
    EXPECT_EQ(Preferences::GetInt("best"), 0);
    Preferences::SetInt("best", 7);
    EXPECT_TRUE(Preferences::Flush());
    Preferences::SetInt("best", 9);  // never flushed
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("best"), 7);
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::Sound);
}

TEST_F(PreferencesTest, NegativeAndLargeIntegersRoundTrip) {
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would
    // apply to a wider type.
    Preferences::SetInt("low", -2147483647 - 1);
    Preferences::SetInt("high", 2147483647);
    ASSERT_TRUE(Preferences::Flush());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("low"), -2147483647 - 1);
    EXPECT_EQ(Preferences::GetInt("high"), 2147483647);
}

TEST_F(PreferencesTest, AFlushWithNothingChangedLeavesTheStorageAlone) {
    Store(R"({"best": 4})");
    EXPECT_TRUE(Preferences::Flush());
    // Setting the value already held is no change, so the flush after it succeeds without a write.
    Preferences::SetInt("best", 4);
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(preferences->writes, 0);
}

TEST_F(PreferencesTest, ADamagedCopyIsKeptAsideWithOneWarningAndTheUsableEntriesStay) {
    struct Case {
        std::string text;
        // True when the text parses as an object and only one entry is bad: that entry is dropped
        // and the other stays. Text that is refused as a whole loses both.
        bool muteSurvives;
    };
    const Case cases[] = {
        {R"({"best": 4, "mute": 1)", false},  // cut short
        {"\x89PNG garbage", false},
        {"", false},
        {"  \n", false},
        {"[1, 2]", false},
        {"17", false},
        {R"({"best": 99999999999, "mute": 1})", true},  // no 32-bit integer
        {R"({"best": -2147483649, "mute": 1})", true},
        {R"({"best": 18446744073709551615, "mute": 1})", true},
        {R"({"best": "12", "mute": 1})", true},
        {R"({"best": 1.5, "mute": 1})", true},
        {R"({"best": null, "mute": 1})", true},
        {R"({"best": {"x": 1}, "mute": 1})", true},
        {std::string(100000, '[') + std::string(100000, ']'), false},  // refused before it is parsed
        {std::string(70000, ' ') + R"({"mute": 1})", false},           // beyond any store of ours
    };
    // The whole numbers among the cases lie outside the 32-bit range: -2147483649 is one below the
    // lowest int. They must be dropped, not wrapped or clamped, so HasKey is false for them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        preferences->keptAside.clear();
        // The count runs on across cases, so each one compares with its own starting value.
        const int warnings = engine::ErrorReport::WarningCount();
        Store(c.text);
        ASSERT_EQ(preferences->keptAside.size(), 1u);
        EXPECT_EQ(preferences->keptAside[0], c.text);
        EXPECT_EQ(engine::ErrorReport::WarningCount(), warnings + 1);
        EXPECT_EQ(Preferences::Health(), PreferencesHealth::KeptAside);
        EXPECT_FALSE(Preferences::HasKey("best"));
        EXPECT_EQ(Preferences::HasKey("mute"), c.muteSurvives);

        Preferences::SetInt("best", 2);
        ASSERT_TRUE(Preferences::Flush());
        // Still one copy: saving after the damage writes a new store and does not set anything
        // aside again.
        EXPECT_EQ(preferences->keptAside.size(), 1u);
        Preferences::Reload();
        EXPECT_EQ(Preferences::GetInt("best"), 2);
        EXPECT_EQ(Preferences::Health(), PreferencesHealth::Sound);
    }
}

TEST_F(PreferencesTest, AnUnreadableCopyIsKeptAsideToo) {
    preferences->text = R"({"best": 3})";
    // The text itself is valid, so the failed read alone must cause the copy to be kept aside.
    preferences->unreadable = true;
    Preferences::Reload();
    EXPECT_EQ(preferences->keptAside.size(), 1u);
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::KeptAside);
}

TEST_F(PreferencesTest, ADamagedCopyThatCannotBeMovedIsNeverWrittenOver) {
    // Has to be set before Store, which reloads at once and tries to move the damaged copy.
    preferences->refuseKeepAside = true;
    Store("{broken");
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::NotSaving);
    Preferences::SetInt("best", 5);
    // Flush must fail here, since writing would destroy the only copy of the damaged text.
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_EQ(preferences->text, "{broken");
    EXPECT_EQ(preferences->writes, 0);
}

TEST_F(PreferencesTest, ACallerCanKeepTheCopyReadAtStartAsideButNotOneWrittenSince) {
    Store(R"({"best": -4})");
    Preferences::KeepStoredCopyAside("a score below zero");
    ASSERT_EQ(preferences->keptAside.size(), 1u);
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::KeptAside);
    EXPECT_EQ(Preferences::GetInt("best"), -4);  // the caller decides what to do with the value

    Preferences::SetInt("best", 0);
    ASSERT_TRUE(Preferences::Flush());
    // The flush above replaced the copy read at the start with the store's own, so this request
    // must do nothing: no second copy aside, and the text stays in storage.
    Preferences::KeepStoredCopyAside("asked again");
    EXPECT_EQ(preferences->keptAside.size(), 1u);
    EXPECT_TRUE(preferences->text.has_value());
}

TEST_F(PreferencesTest, AStorageThatRefusesWritesWarnsOnceUntilItWorksAgain) {
    preferences->refuseWrites = true;
    const int warnings = engine::ErrorReport::WarningCount();
    for (int value = 1; value <= 3; ++value) {
        Preferences::SetInt("best", value);
        EXPECT_FALSE(Preferences::Flush());
    }
    EXPECT_EQ(engine::ErrorReport::WarningCount(), warnings + 1);
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::NotSaving);

    preferences->refuseWrites = false;
    // Nothing was set since the last refusal, yet this flush has to write: the refused value 3 is
    // still pending, and the reload below finds it.
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(Preferences::Health(), PreferencesHealth::Sound);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("best"), 3);
}

}  // namespace
