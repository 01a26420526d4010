/*
 * Checks weighted picks in two ways: by a given position, which makes the result exact, and by
 * random draws, whose shares are compared with the weights. Items are stored as pointers to
 * file-wide objects, so identity and not the name tells them apart.
 */
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "game/foundation/WeightedRandomPicker.h"

namespace {

struct Item {
    const char* name;
};
Item A{"A"}, B{"B"}, C{"C"};

using Picker = Korvo_Project::WeightedRandomPicker<Item*>;

TEST(WeightedRandomPickerTest, PositionsFallOnConsecutiveStretchesClampedToTheTotal) {
    Picker picker;
    picker.Add(&A, 1);
    picker.Add(&B, 3);
    // With a total of 4, A covers position 0 and B positions 1 to 3; 99 ends on the last stretch
    // and -5 on the first.
    const std::pair<int, Item*> cases[] = {{0, &A}, {1, &B}, {3, &B}, {99, &B}, {-5, &A}};
    for (const auto& [position, expected] : cases) EXPECT_EQ(picker.RandomPick(position), expected) << position;
}

TEST(WeightedRandomPickerTest, DrawsFollowTheWeights) {
    engine::Random::Seed(11);
    Picker picker;
    picker.Add(&A, 1);
    picker.Add(&C, 0);
    picker.Add(&B, 3);
    int a = 0, c = 0;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        Item* drawn = picker.RandomPick();
        a += drawn == &A;
        c += drawn == &C;
    }
    // Weights 1 and 3 give A a quarter of the draws. Over 40000 draws the standard deviation is
    // about 0.002, so 0.01 leaves ample room.
    EXPECT_NEAR(static_cast<double>(a) / kDraws, 0.25, 0.01);
    EXPECT_EQ(c, 0);  // weight 0 is stored but never drawn while the total is above 0
}

TEST(WeightedRandomPickerTest, AZeroTotalGivesTheFirstItemAndAnEmptyPickerNothing) {
    Picker picker;
    EXPECT_EQ(picker.RandomPick(), nullptr);
    EXPECT_EQ(picker.RandomPick(0), nullptr);
    picker.Add(&C, 0);
    picker.Add(&A, 0);
    EXPECT_EQ(picker.RandomPick(), &C);
    picker.Add(&B, 2);
    picker.Remove(&B);  // back to a zero total
    EXPECT_EQ(picker.SumOfWeights(), 0);
    // C was added first, so it wins at any position once the total is 0.
    EXPECT_EQ(picker.RandomPick(7), &C);
}

TEST(WeightedRandomPickerTest, InvalidChangesAreIgnored) {
    Picker picker;
    picker.Add(&A, 5);
    picker.Add(&A, 1);   // already stored: keeps 5
    picker.Add(&B, -1);  // negative: not stored
    EXPECT_EQ(picker.SumOfWeights(), 5);
    EXPECT_EQ(picker.Count(), 1u);
    picker.ModifyWeight(&B, 3);  // not stored: not added
    picker.ModifyWeight(&A, -2);
    EXPECT_EQ(picker.SumOfWeights(), 5);
    // Weight 0 is accepted and keeps the item stored, unlike Remove.
    picker.ModifyWeight(&A, 0);
    EXPECT_EQ(picker.Count(), 1u);
    EXPECT_EQ(picker.SumOfWeights(), 0);
    picker.Remove(&C);
    picker.Clear();
    EXPECT_EQ(picker.Count(), 0u);
}

}  // namespace
