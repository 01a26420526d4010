#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/AgeingRecords.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records the ages it is shown and ends after a chosen showing.
struct Counted {
    std::vector<double>* ages;
    int lastShowing;  // 0: never ends
    double age;

    bool Show(double deltaTime) {
        age += deltaTime;
        ages->push_back(age);
        return lastShowing == 0 || ages->size() < static_cast<std::size_t>(lastShowing);
    }
    void Prefetch(double) const {}
};

using Records = engine::AgeingRecords<Counted>;

class AgeingListTest : public testing_support::EngineFixture {
protected:
    static void Advance(Records& records, std::uint64_t frame) { records.Advance(kFrame, frame); }
};

// Looks ending in the middle of a walk leave holes that are filled from the
// back. Whichever end where, every record still playing is shown each frame
// exactly once, the ended ones never again, and every place still names its
// own record.
TEST_F(AgeingListTest, LooksEndingDuringTheWalkLeaveEveryOtherRecordAgeingOncePerFrame) {
    struct Case {
        const char* name;
        std::vector<int> endFirst;   // end at their first showing
        std::vector<int> endSecond;  // end at their second showing
    };
    const Case cases[] = {
        {"first", {0}, {}},
        {"last", {9}, {}},
        {"a run at the end", {7, 8, 9}, {}},
        {"scattered", {1, 4, 5, 8}, {}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"over two frames", {2, 9}, {0, 8}},
    };
    for (const Case& c : cases) {
        Records records;
        std::array<std::vector<double>, 10> ages;
        std::array<std::uint32_t, 10> places;
        places.fill(Records::kNotPlaying);
        std::array<int, 10> lastShowing{};
        for (int i : c.endFirst) lastShowing[static_cast<std::size_t>(i)] = 1;
        for (int i : c.endSecond) lastShowing[static_cast<std::size_t>(i)] = 2;
        for (std::size_t i = 0; i < places.size(); ++i) records.Start({&ages[i], lastShowing[i], 0.0}, places[i], 1);

        for (std::uint64_t frame = 1; frame <= 3; ++frame) Advance(records, frame);

        std::size_t playing = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (lastShowing[i] == 0) {
                ++playing;
                ASSERT_NE(places[i], Records::kNotPlaying) << c.name << " record " << i;
                EXPECT_EQ(records.Find(places[i])->ages, &ages[i]) << c.name << " record " << i;
                ASSERT_EQ(ages[i].size(), 3u) << c.name << " record " << i;
                EXPECT_DOUBLE_EQ(ages[i][2], 3 * kFrame) << c.name << " record " << i;
            } else {
                EXPECT_EQ(places[i], Records::kNotPlaying) << c.name << " record " << i;
                EXPECT_EQ(ages[i].size(), static_cast<std::size_t>(lastShowing[i])) << c.name << " record " << i;
            }
        }
        EXPECT_EQ(records.Count(), playing) << c.name;
        for (std::uint32_t& place : places) records.Stop(place);
        EXPECT_EQ(records.Count(), 0u) << c.name;
    }
}

TEST_F(AgeingListTest, StartingAPlayingLookAgainBeginsAtAgeZeroInItsOwnRecord) {
    Records records;
    std::vector<double> ages;
    std::uint32_t place = Records::kNotPlaying;
    records.Start({&ages, 0, 0.0}, place, 1);
    Advance(records, 1);
    Advance(records, 2);
    records.Start({&ages, 0, 0.0}, place, 3);
    Advance(records, 3);
    EXPECT_EQ(records.Count(), 1u);
    EXPECT_EQ(ages, (std::vector<double>{kFrame, 2 * kFrame, kFrame}));
}

// The tweens' clock: a look started before the tween stage ages in this
// frame's stage; one started from inside the stage (a tween's callback)
// waits for the next frame, as a tween made there would.
TEST_F(AgeingListTest, ALookStartedInsideTheTweenStageFirstAgesOnTheNextFrame) {
    Records records;
    std::vector<double> before;
    std::vector<double> inside;
    std::uint32_t beforePlace = Records::kNotPlaying;
    std::uint32_t insidePlace = Records::kNotPlaying;
    struct Holder : engine::Component {
        float value = 0.f;
    };
    auto& holder = engine::GameObject::Create("holder")->AddComponent<Holder>();
    engine::Tweens::Float(
        holder, [&] { return holder.value; }, [&](float v) { holder.value = v; }, 1.f, 0.01f)
        .OnComplete([&] { records.Start({&inside, 0, 0.0}, insidePlace, engine::AgeingList::Get().FirstAgeingFrame()); });
    records.Start({&before, 0, 0.0}, beforePlace, engine::AgeingList::Get().FirstAgeingFrame());
    Step();
    EXPECT_EQ(before.size(), 1u);
    EXPECT_TRUE(inside.empty());
    Step();
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(inside, (std::vector<double>{engine::Time::kHeadlessDeltaTime}));
    // A reset ends every record and tells its place.
    engine::AgeingList::Get().Clear();
    EXPECT_EQ(beforePlace, Records::kNotPlaying);
    EXPECT_EQ(insidePlace, Records::kNotPlaying);
    EXPECT_EQ(records.Count(), 0u);
}

}  // namespace
