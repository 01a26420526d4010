#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/OverlapPairs.h"

namespace {

using engine::OverlapPairs;

struct Seen {
    std::uint64_t key;
    bool before;
    bool operator==(const Seen&) const = default;
};

// Pairs in any order, repeats included, small steps sorted one way and large
// ones another: every step must come out once per pair, in key order, told
// whether the step before had it.
TEST(OverlapPairsTest, EveryStepComesOutOnceInKeyOrderAgainstTheStepBefore) {
    std::mt19937 random(3);
    OverlapPairs pairs;
    std::set<std::uint64_t> before;
    for (const int count : {10, 5000, 30000, 200, 0, 9000}) {
        std::uniform_int_distribution<std::uint32_t> id(1, count > 1000 ? 70000u : 40u);
        std::set<std::uint64_t> now;
        for (int i = 0; i < count; ++i) {
            std::uint32_t a = id(random), b = id(random);
            if (a == b) continue;
            const std::uint64_t key = OverlapPairs::Key(a, b);
            now.insert(key);
            pairs.Add({key, 0, a, b});
            if (i % 7 == 0) pairs.Add({key, 0, a, b});  // the same pair found twice
        }
        std::vector<Seen> expected;
        for (const std::uint64_t key : now) expected.push_back({key, before.count(key) == 1});
        std::vector<Seen> seen;
        pairs.EndStep([&](const OverlapPairs::Pair& pair, bool overlappedBefore) {
            seen.push_back({pair.key, overlappedBefore});
        });
        EXPECT_EQ(seen, expected) << count;
        EXPECT_EQ(pairs.PreviousCount(), now.size());
        before = now;
    }
}

}  // namespace
