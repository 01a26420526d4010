#include "engine/tween/DeferredLooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

// Ends once its age reaches `end`; says it cannot have ended before `earliest`.
struct Timed {
    double earliest;
    double end;
    std::vector<double> finishedAt;
    int abandoned = 0;

    double EarliestEnd() const { return earliest; }
    bool HasEnded(double age) const { return age >= end; }
    void Finish(double age) { finishedAt.push_back(age); }
    void Abandon() { ++abandoned; }
};

using Looks = engine::DeferredLooks<Timed>;

class DeferredLooksTest : public testing_support::EngineFixture {};

// Uneven frame times, so that a sum shared by a group and one summed look by
// look would part at the last bit if they were not the very same sums.
constexpr std::array<double, 12> kDeltas = {1.0 / 60, 1.0 / 30, 0.013, 1.0 / 60, 0.021, 1.0 / 144,
                                            1.0 / 60, 0.05,     0.0,   1.0 / 60, 0.017, 1.0 / 90};

// Every look ages by the frame times since its first frame, bit for bit as
// if it summed them itself, and ends in the very frame its own end test
// first holds: whatever order the groups' hints put them in, however close
// their ends lie, and never if it never ends. A stopped look is never
// asked again.
TEST_F(DeferredLooksTest, EachLookAgesAsItsOwnSumAndEndsInTheFrameItsTestFirstHolds) {
    struct Case {
        std::uint64_t firstFrame;
        double earliest;
        double end;
        bool stoppedInFrame4;
    };
    const double never = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1, 0.05, 0.1, false},          {1, 0.04, 0.2, false},  // hinted before the look above, ends after it
        {1, 0.09, 0.1, false},                                  // the same end as the first
        {1, 0.0, 0.0, false},                                   // ends at its first stage
        {2, 0.06, 0.0630000001, false}, {2, 0.06, 0.0629999999, false},
        {2, never, never, false},  // plays until stopped
        {2, 0.1, 0.15, true},           {5, 0.02, 0.03, false},
    };
    Looks looks;
    std::vector<Timed> timed;
    for (const Case& c : cases) timed.push_back({c.earliest, c.end, {}});
    std::vector<std::uint32_t> places(timed.size(), Looks::kNotPlaying);
    std::vector<std::uint32_t> ages(timed.size());
    std::vector<double> ownAge(timed.size(), 0.0);
    std::vector<int> endFrame(timed.size(), -1);

    for (std::uint64_t frame = 1; frame <= kDeltas.size(); ++frame) {
        for (std::size_t i = 0; i < timed.size(); ++i) {
            if (cases[i].firstFrame == frame) ages[i] = looks.Start(timed[i], places[i], frame);
            if (cases[i].stoppedInFrame4 && frame == 4) looks.Stop(places[i]);
        }
        const double delta = kDeltas[frame - 1];
        looks.Advance(delta, frame);
        for (std::size_t i = 0; i < timed.size(); ++i) {
            if (cases[i].firstFrame > frame || endFrame[i] >= 0 || (cases[i].stoppedInFrame4 && frame >= 4))
                continue;
            ownAge[i] += delta;
            if (timed[i].HasEnded(ownAge[i])) {
                endFrame[i] = static_cast<int>(frame);
                continue;
            }
            ASSERT_NE(places[i], Looks::kNotPlaying) << "look " << i << " frame " << frame;
            const double* age = looks.AgeOf(ages[i]);
            ASSERT_NE(age, nullptr) << "look " << i << " frame " << frame;
            EXPECT_EQ(*age, ownAge[i]) << "look " << i << " frame " << frame;
        }
        for (std::size_t i = 0; i < timed.size(); ++i) {
            if (cases[i].firstFrame > frame) continue;
            const bool ended = endFrame[i] >= 0;
            EXPECT_EQ(places[i] == Looks::kNotPlaying, ended || (cases[i].stoppedInFrame4 && frame >= 4))
                << "look " << i << " frame " << frame;
            if (ended) {
                EXPECT_EQ(timed[i].finishedAt, std::vector<double>{ownAge[i]}) << "look " << i;
            }
        }
    }
    for (std::size_t i = 0; i < timed.size(); ++i) {
        const bool endsOnItsOwn = !std::isnan(cases[i].end) && !cases[i].stoppedInFrame4;
        EXPECT_EQ(endFrame[i] >= 0, endsOnItsOwn) << "look " << i;
        if (!endsOnItsOwn) {
            EXPECT_TRUE(timed[i].finishedAt.empty()) << "look " << i;
        }
    }
    EXPECT_EQ(looks.Count(), 1u);  // the one that never ends
    looks.Stop(places[6]);
    EXPECT_EQ(looks.Count(), 0u);
}

// The tweens' clock: a look started before a frame's tween stage ages in it;
// one started from inside the stage, or after it, first ages in the next
// frame, with the looks started then.
TEST_F(DeferredLooksTest, ALookStartedInOrAfterTheTweenStageFirstAgesWithTheNextFramesLooks) {
    struct Holder : engine::Component {
        float value = 0.f;
    };
    Looks& looks = Looks::Playing();
    Timed before{1.0, 1.0, {}};
    Timed inside{1.0, 1.0, {}};
    Timed after{1.0, 1.0, {}};
    Timed nextFrame{1.0, 1.0, {}};
    std::uint32_t beforePlace = Looks::kNotPlaying;
    std::uint32_t insidePlace = Looks::kNotPlaying;
    std::uint32_t afterPlace = Looks::kNotPlaying;
    std::uint32_t nextPlace = Looks::kNotPlaying;
    std::uint32_t insideAge = 0;
    auto& holder = engine::GameObject::Create("holder")->AddComponent<Holder>();
    engine::Tweens::Float(
        holder, [&] { return holder.value; }, [&](float v) { holder.value = v; }, 1.f, 0.01f)
        .OnComplete([&] {
            insideAge = looks.Start(inside, insidePlace, engine::AgeingList::Get().FirstAgeingFrame());
        });
    const std::uint32_t beforeAge =
        looks.Start(before, beforePlace, engine::AgeingList::Get().FirstAgeingFrame());
    Step();
    ASSERT_NE(looks.AgeOf(beforeAge), nullptr);
    EXPECT_EQ(*looks.AgeOf(beforeAge), engine::Time::kHeadlessDeltaTime);
    EXPECT_EQ(looks.AgeOf(insideAge), nullptr);
    const std::uint32_t afterAge =
        looks.Start(after, afterPlace, engine::AgeingList::Get().FirstAgeingFrame());
    const std::uint32_t nextAge =
        looks.Start(nextFrame, nextPlace, engine::AgeingList::Get().FirstAgeingFrame() + 1);
    EXPECT_EQ(afterAge, insideAge);
    EXPECT_EQ(nextAge, insideAge);
    Step();
    ASSERT_NE(looks.AgeOf(insideAge), nullptr);
    EXPECT_EQ(*looks.AgeOf(insideAge), engine::Time::kHeadlessDeltaTime);

    // A reset lets every look go, showing nothing more, and tells its place.
    engine::AgeingList::Get().Clear();
    for (const Timed* look : {&before, &inside, &after, &nextFrame}) {
        EXPECT_EQ(look->abandoned, 1);
        EXPECT_TRUE(look->finishedAt.empty());
    }
    for (const std::uint32_t place : {beforePlace, insidePlace, afterPlace, nextPlace}) {
        EXPECT_EQ(place, Looks::kNotPlaying);
    }
    EXPECT_EQ(looks.Count(), 0u);
}

// Thousands of looks starting, stopping and ending over many frames, with
// the records sorted and squeezed as they go: every place keeps naming its
// own look, so a stop ends the look it was meant for and no other.
TEST_F(DeferredLooksTest, PlacesKeepNamingTheirLooksAsRecordsAreSortedAndSqueezed) {
    constexpr std::size_t kLooks = 3000;
    Looks looks;
    std::vector<Timed> timed;
    timed.reserve(kLooks);
    std::vector<std::uint32_t> places(kLooks, Looks::kNotPlaying);
    std::vector<bool> stopped(kLooks, false);
    for (std::size_t i = 0; i < kLooks; ++i) {
        const double end = 0.02 * static_cast<double>((i * 7919) % 50);
        timed.push_back({end, end, {}});
    }
    std::size_t started = 0;
    for (std::uint64_t frame = 1; frame <= 150; ++frame) {
        for (int k = 0; k < 40 && started < kLooks; ++k, ++started)
            looks.Start(timed[started], places[started], frame);
        for (std::size_t i = frame % 5; i < started; i += 97) {
            if (places[i] == Looks::kNotPlaying) continue;
            looks.Stop(places[i]);
            stopped[i] = true;
        }
        looks.Advance(1.0 / 60, frame);
    }
    for (std::size_t i = 0; i < kLooks; ++i) {
        EXPECT_EQ(timed[i].finishedAt.size(), stopped[i] ? 0u : 1u) << i;
        EXPECT_EQ(places[i], Looks::kNotPlaying) << i;
    }
    EXPECT_EQ(looks.Count(), 0u);
}

}  // namespace
