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
// ones another, ids of a few bits up to all 32: every step must come out once
// per pair, in key order, told whether the step before had it.
TEST(OverlapPairsTest, EveryStepComesOutOnceInKeyOrderAgainstTheStepBefore) {
    struct Step {
        int count;
        std::uint32_t highestId;
    };
    constexpr Step kSteps[] = {{10, 40},     {5000, 70000}, {30000, 70000},         {200, 40},
                               {0, 40},      {9000, 70000}, {4000, 300},            {3000, 0xffffffffu},
                               {500, 1u << 20}, {20000, 5000}, {20000, 5000}};
    std::mt19937 random(3);
    OverlapPairs pairs;
    std::set<std::uint64_t> before;
    for (const auto [count, highestId] : kSteps) {
        std::uniform_int_distribution<std::uint32_t> id(1, highestId);
        std::set<std::uint64_t> now;
        for (int i = 0; i < count; ++i) {
            std::uint32_t a = id(random), b = id(random);
            if (a == b) continue;
            const std::uint64_t key = OverlapPairs::Key(a, b);
            now.insert(key);
            pairs.Add({key, a, b});
            if (i % 7 == 0) pairs.Add({key, a, b});  // the same pair found twice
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
