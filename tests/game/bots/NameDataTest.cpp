/*
 * Checks two static helpers of AIController: ParseNameData, which turns JSON text into records and
 * reports whether it could, and Shuffle, which reorders a list in place. The parser runs through a
 * table of texts, each with its expected result and names; the shuffle is random, so it is judged
 * over many rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "game/bots/AIController.h"

namespace {

using Korvo_Project::AIController;

struct NameFileCase {
    const char* text;
    bool parses;
    std::vector<std::string> names;
};

TEST(NameDataTest, ReadsTheBareArrayOfRecords) {
    const NameFileCase cases[] = {
        {R"([{"id":1,"name":"Bolt"},{"id":2,"name":"Fizz"}])", true, {"Bolt", "Fizz"}},
        {R"([])", true, {}},
        // Unknown members are ignored; a record without a usable name is skipped.
        {R"([{"id":1,"name":"Bolt","colour":"red"},{"id":2},{"name":""},{"name":"Jinx"}])", true, {"Bolt", "Jinx"}},
        {R"({"items":[]})", false, {}},
        {R"([{"id":1,"name":"Bolt"})", false, {}},
        {R"([1,2,3])", false, {}},
        {"", false, {}},
        // Text that would close a wrapper record early and add members of its own.
        {R"([], "items": [{"id": 1, "name": "Injected"}])", false, {}},
        {R"([{"name": "Bolt"}]} , {"items": [{"name": "Injected"}])", false, {}},
        {R"([{"id": 99999999999, "name": "Bolt"}])", true, {"Bolt"}},
    };
    for (const NameFileCase& c : cases) {
        // A fresh list for each case keeps names from an earlier text out of this comparison.
        // After a rejected text the list's contents are not checked.
        std::vector<AIController::NameData> items;
        EXPECT_EQ(AIController::ParseNameData(c.text, items), c.parses) << c.text;
        if (!c.parses) continue;
        std::vector<std::string> names;
        for (const auto& item : items) names.push_back(item.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

TEST(NameDataTest, ShuffleKeepsEveryElementAndReachesEveryOrder) {
    std::vector<int> empty;
    AIController::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    AIController::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // Each round starts from the same order, so the set collects distinct outcomes. With 24
    // equally likely orders, 600 rounds miss a given one with chance (23/24)^600, about 1 in
    // 10^11.
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 600; ++round) {
        std::vector<int> list{0, 1, 2, 3};
        AIController::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 24u);  // all 4! orders come up
}

}  // namespace
