#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/TriggerGrid.h"

namespace {

struct Box {
    float minX, minZ, maxX, maxZ;
    int layer;
    std::uint32_t mask;
};

using Pairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

std::pair<std::uint32_t, std::uint32_t> Ordered(std::uint32_t a, std::uint32_t b) {
    return a < b ? std::pair(a, b) : std::pair(b, a);
}

// A NaN bound meets everything along its axis.
bool FloorBoundsMeet(const Box& a, const Box& b) {
    return !(a.minX > b.maxX) && !(b.minX > a.maxX) && !(a.minZ > b.maxZ) && !(b.minZ > a.maxZ);
}

// What the grid must report: every pair whose layers touch and whose floor
// bounds meet, each once.
Pairs BruteForce(const std::vector<Box>& boxes) {
    Pairs pairs;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        for (std::uint32_t j = i + 1; j < boxes.size(); ++j) {
            const bool layersTouch = (boxes[i].mask & (1u << boxes[j].layer)) != 0 &&
                                     (boxes[j].mask & (1u << boxes[i].layer)) != 0;
            if (!layersTouch) continue;
            if (FloorBoundsMeet(boxes[i], boxes[j])) pairs.insert({i, j});
        }
    }
    return pairs;
}

// One step of `grid` over the boxes.
Pairs StepOf(engine::TriggerGrid& grid, const std::vector<Box>& boxes, int* reports) {
    grid.Clear();
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        grid.Insert(i, b.minX, b.minZ, b.maxX, b.maxZ, b.layer, b.mask);
    }
    Pairs pairs;
    int count = 0;
    grid.ForEachCandidatePair([&](std::uint32_t a, std::uint32_t b) {
        pairs.insert(Ordered(a, b));
        ++count;
    });
    if (reports) *reports = count;
    return pairs;
}

Pairs FromGrid(const std::vector<Box>& boxes, int* reports = nullptr) {
    // Twice through the same grid: a step must leave nothing behind for the next.
    engine::TriggerGrid grid;
    StepOf(grid, boxes, nullptr);
    return StepOf(grid, boxes, reports);
}

// Three layers as in a match: bodies (0) touch weapons (2), mouths (1) touch
// weapons, weapons touch both; bodies never meet bodies. A fourth kind is a
// weapon that leaves mouths out (held).
constexpr std::uint32_t kMasks[4] = {1u << 2, 1u << 2, (1u << 0) | (1u << 1), 1u << 0};
constexpr int kLayers[4] = {0, 1, 2, 2};

TEST(TriggerGridTest, ACrowdGivesEveryTouchingPairOnceAndNoPairOfLayersThatNeverTouch) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-9.f, 9.f);
    std::uniform_real_distribution<float> size(0.05f, 3.5f);  // up to a few cells wide
    std::vector<Box> boxes;
    for (int i = 0; i < 600; ++i) {
        const float x = place(random), z = place(random);
        const int kind = i % 4;
        boxes.push_back({x, z, x + size(random), z + size(random), kLayers[kind], kMasks[kind]});
    }
    int reports = 0;
    const Pairs found = FromGrid(boxes, &reports);
    EXPECT_EQ(found, BruteForce(boxes));
    EXPECT_EQ(reports, static_cast<int>(found.size())) << "a pair was reported more than once";
}

TEST(TriggerGridTest, AGridKeptAcrossCrowdsOfEverySizeForgetsTheLastOne) {
    // Its tables keep their largest size: a small step after a big one must
    // read only what it wrote itself.
    std::mt19937 random(11);
    engine::TriggerGrid grid;
    for (const int count : {600, 4, 3000, 0, 50, 2}) {
        std::uniform_real_distribution<float> place(-0.2f * static_cast<float>(count),
                                                    0.2f * static_cast<float>(count));
        std::uniform_real_distribution<float> size(0.05f, 2.5f);
        std::vector<Box> boxes;
        for (int i = 0; i < count; ++i) {
            const float x = place(random), z = place(random);
            const int kind = i % 4;
            boxes.push_back({x, z, x + size(random), z + size(random), kLayers[kind], kMasks[kind]});
        }
        int reports = 0;
        const Pairs found = StepOf(grid, boxes, &reports);
        EXPECT_EQ(found, BruteForce(boxes)) << count << " boxes";
        EXPECT_EQ(reports, static_cast<int>(found.size()))
            << count << " boxes: a pair was reported more than once";
    }
}

TEST(TriggerGridTest, BodiesOfMoreGroupsThanKeptApartStillMeetWhomTheyTouchOnce) {
    // Every body its own mask: the groups run out and the rest are checked as
    // oversized bodies are.
    std::vector<Box> boxes;
    for (int i = 0; i < 3 * engine::TriggerGrid::kMaxGroups; ++i) {
        const float x = static_cast<float>(i % 9), z = static_cast<float>(i / 9);
        boxes.push_back({x, z, x + 1.5f, z + 1.5f, i % 2, 0b11u | (static_cast<std::uint32_t>(i) << 2)});
    }
    int reports = 0;
    EXPECT_EQ(FromGrid(boxes, &reports), BruteForce(boxes));
    EXPECT_EQ(reports, static_cast<int>(BruteForce(boxes).size())) << "a pair was reported more than once";
}

TEST(TriggerGridTest, EdgesCellBordersFarCellsAndOversizedOrBrokenBodies) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Symmetric, as the layer table is: 0 touches 0 and 1, 1 touches all, 2 touches 1.
    const std::uint32_t zero = 0b011, one = 0b111, two = 0b010;
    const std::vector<Box> boxes = {
        {-0.5f, -0.5f, 0.f, 0.f, 0, zero},  // ends exactly on a cell border
        {0.f, 0.f, 0.5f, 0.5f, 0, zero},    // starts there: touching counts
        {2.f, 2.f, 2.f, 2.f, 0, zero},      // a point on the next border
        {1.9f, 1.9f, 2.1f, 2.1f, 0, zero},  // spans four cells around it
        {-3.9f, -3.9f, -2.1f, -2.1f, 0, zero}, {5000.f, 5000.f, 5001.f, 5001.f, 0, zero},  // far out, alone
        {-50.f, -50.f, 50.f, 50.f, 1, one},  // too many cells: kept out of the table
        {nan, 0.f, nan, 1.f, 1, one},        // broken: never crashes
        {-1e30f, -1.f, 1e30f, 1.f, 2, two},  // huge, touches layer 1 only
        {4000.f, 0.f, 6000.f, 1.f, 1, one},  // oversized, meets the far one only
    };
    int reports = 0;
    const Pairs found = FromGrid(boxes, &reports);
    EXPECT_EQ(found, BruteForce(boxes));
    EXPECT_EQ(reports, static_cast<int>(found.size())) << "a pair was reported more than once";
}

}  // namespace
