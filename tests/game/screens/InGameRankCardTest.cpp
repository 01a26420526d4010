/*
 * Checks the ending put after a rank number, which depends on the whole number and not on its last
 * digit: 1 gives st, but 21 and 101 give th.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/screens/InGameRankCard.h"

namespace {

using Korvo_Project::InGameRankCard;

TEST(InGameRankCardTest, SuffixesAreStNdRdForOneToThreeAndThForEveryOtherRank) {
    const struct {
        int rank;
        const char* suffix;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {10, "th"}, {11, "th"}, {12, "th"},
                 {13, "th"}, {21, "th"}, {22, "th"}, {23, "th"}, {101, "th"}, {0, "th"}};
    for (const auto& c : cases) EXPECT_EQ(std::string(InGameRankCard::RankSuffix(c.rank)), c.suffix) << c.rank;
}

}  // namespace
