#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/tween/AgeDriven.h"
#include "engine/tween/AgeingList.h"
#include "support/EngineFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Counts the ages it is shown; at a chosen age it stops itself or another.
class Aged : public engine::AgeDriven {
public:
    void ShowAge(double age) override {
        ages.push_back(age);
        if (stopAt > 0 && ages.size() == static_cast<std::size_t>(stopAt))
            (stops ? stops : this)->StopAgeing();
    }
    std::vector<double> ages;
    int stopAt = 0;         // the showing after which to stop; 0: never
    Aged* stops = nullptr;  // whom to stop then; null: itself
};

class AgeingListTest : public testing_support::EngineFixture {
protected:
    static void Advance(std::uint64_t frame) { engine::AgeingList::Get().Advance(kFrame, frame); }
};

// Stops in the middle of a walk leave holes that are filled from the back.
// Whatever is stopped where, every item still playing is shown each frame
// exactly once, and the stopped ones never again.
TEST_F(AgeingListTest, StopsDuringTheWalkLeaveEveryOtherItemAgeingOncePerFrame) {
    struct Case {
        const char* name;
        std::vector<int> selfStops;                  // index: stops itself after its first showing
        std::vector<std::array<int, 2>> stopsOther;  // {stopper, stopped}: after the stopper's first showing
    };
    const Case cases[] = {
        {"first", {0}, {}},
        {"last", {9}, {}},
        {"a run at the end", {7, 8, 9}, {}},
        {"scattered", {1, 4, 5, 8}, {}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"one not yet shown", {}, {{2, 6}}},
        {"one already shown", {}, {{6, 2}}},
        {"the last, from the first", {}, {{0, 9}}},
    };
    for (const Case& c : cases) {
        std::array<Aged, 10> items;
        std::array<bool, 10> stopped{};
        for (int i : c.selfStops) {
            items[static_cast<std::size_t>(i)].stopAt = 1;
            stopped[static_cast<std::size_t>(i)] = true;
        }
        for (const auto& [stopper, target] : c.stopsOther) {
            items[static_cast<std::size_t>(stopper)].stopAt = 1;
            items[static_cast<std::size_t>(stopper)].stops = &items[static_cast<std::size_t>(target)];
            stopped[static_cast<std::size_t>(target)] = true;
        }
        for (Aged& item : items) item.StartAgeing();

        for (std::uint64_t frame = 1; frame <= 3; ++frame) Advance(frame);

        std::size_t playing = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Aged& item = items[i];
            EXPECT_EQ(item.IsAgeing(), !stopped[i]) << c.name << " item " << i;
            if (!stopped[i]) {
                ++playing;
                ASSERT_EQ(item.ages.size(), 3u) << c.name << " item " << i;
                EXPECT_DOUBLE_EQ(item.ages[2], 3 * kFrame) << c.name << " item " << i;
            } else {
                // Stopped before its turn (not shown) or at its first showing.
                EXPECT_LE(item.ages.size(), 1u) << c.name << " item " << i;
            }
        }
        EXPECT_EQ(engine::AgeingList::Get().Count(), playing) << c.name;
        // The moved entries know their new places: stopping them now leaves the list empty.
        for (Aged& item : items) item.StopAgeing();
        EXPECT_EQ(engine::AgeingList::Get().Count(), 0u) << c.name;
    }
}

}  // namespace
