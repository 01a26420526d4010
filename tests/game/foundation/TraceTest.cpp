/*
 * Checks the form of trace lines and who receives an event: a file, a listener or both. The trace
 * is reached through static calls, so an open file or a listener stays in place until it is closed
 * or replaced. Reading the file back closes it first, so events meant for the file must come
 * before that.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/foundation/Trace.h"
#include "support/EngineFixture.h"

namespace {

using Korvo_Project::Trace;

class TraceTest : public testing_support::EngineFixture {
protected:
    // The trace is closed before the base class tears down, while the temporary folder that holds
    // its file still exists.
    void TearDown() override {
        Trace::Close();
        EngineFixture::TearDown();
    }
    // Closing first makes sure that the written lines are complete on disk. Each line is parsed on
    // its own, so a record split over two lines would throw.
    std::vector<nlohmann::json> ReadLines() {
        Trace::Close();
        std::ifstream in(path);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::filesystem::path path;
};

TEST_F(TraceTest, LinesCarryTheFrameTheMatchClockAndTheirMembers) {
    path = TempDir() / "trace.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    Step(1.f / 60.f, 3);
    Trace::Event("state").Add("name", "Lobby");
    Trace::BeginMatch();
    // Two frames of 0.5 s bring the match clock to 1.0 and the frame count from 3 to 5, which the
    // eat event must carry. Events outside the match have a time of 0.
    Step(0.5f, 2);
    Trace::Event("eat").Add("fighter", "Ann \"The Axe\"").Add("level", 4);
    Trace::Event("rank").AddNames("order", std::vector<std::string>{"player", "Ann"});
    Trace::EndMatch();
    Trace::Event("best_score").Add("before", 3).Add("after", 4);

    const std::vector<nlohmann::json> lines = ReadLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[0]["t"], 0.0);
    EXPECT_EQ(lines[0]["ev"], "state");
    EXPECT_EQ(lines[0]["name"], "Lobby");
    EXPECT_EQ(lines[1]["frame"], 5);
    EXPECT_NEAR(lines[1]["t"].get<double>(), 1.0, 1e-4);
    EXPECT_EQ(lines[1]["fighter"], "Ann \"The Axe\"");
    EXPECT_EQ(lines[1]["level"], 4);
    // The outer parentheses keep the macro from splitting the braces at the comma; two plain
    // strings in braces make a JSON array.
    EXPECT_EQ(lines[2]["order"], (nlohmann::json{"player", "Ann"}));
    EXPECT_EQ(lines[3]["t"], 0.0);
}

TEST_F(TraceTest, WithoutAFileNothingIsWritten) {
    EXPECT_FALSE(Trace::Enabled("eat"));
    Trace::Event("eat").Add("level", 2);  // harmless when off
    // The folder does not exist, so opening fails and must leave tracing off.
    EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.jsonl"));
    EXPECT_FALSE(Trace::Enabled("eat"));
}

struct Collector final : Trace::Listener {
    // The view does not own its text, so the line is copied to outlive the call.
    void OnTraceLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

TEST_F(TraceTest, AListenerGetsTheSameLinesWithOrWithoutAFile) {
    Collector collector;
    Trace::SetListener(&collector);
    EXPECT_TRUE(Trace::Enabled("state"));
    // No file is open yet, so this event reaches the listener alone; the kill event below reaches
    // both. That gives two collected lines and one written.
    Trace::Event("state").Add("name", "Lobby");
    path = TempDir() / "trace.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    Trace::Event("kill").Add("count", 1);
    Trace::SetListener(nullptr);

    ASSERT_EQ(collector.lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(collector.lines[0])["name"], "Lobby");
    const std::vector<nlohmann::json> written = ReadLines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], nlohmann::json::parse(collector.lines[1]));
}

struct KillCollector final : Trace::Listener {
    // This filter concerns the listener alone: an open file still receives events that it turns
    // down.
    bool Follows(std::string_view event) const override { return event == "kill"; }
    void OnTraceLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

TEST_F(TraceTest, AListenerHearsOnlyWhatItFollowsWhileTheFileGetsEverything) {
    KillCollector collector;
    Trace::SetListener(&collector);
    EXPECT_TRUE(Trace::Enabled("kill"));
    EXPECT_FALSE(Trace::Enabled("sample")) << "nobody reads it: not worth building";
    path = TempDir() / "trace.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    EXPECT_TRUE(Trace::Enabled("sample")) << "the file takes every event";
    Trace::Event("sample").Add("level", 3);
    Trace::Event("kill").Add("count", 1);
    // The collector is a local object, so the trace must let go of it before the test returns.
    Trace::SetListener(nullptr);

    ASSERT_EQ(collector.lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(collector.lines[0])["ev"], "kill");
    EXPECT_EQ(ReadLines().size(), 2u);
}

}  // namespace
