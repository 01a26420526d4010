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

// Groups of few bodies are checked apart from the table; 0 sends every group
// through it. Each case runs both ways.
constexpr std::size_t kFewBodiesBothWays[] = {engine::TriggerGrid::kFewBodies, 0};

Pairs FromGrid(const std::vector<Box>& boxes, std::size_t fewBodies, int* reports = nullptr) {
    // Twice through the same grid: a step must leave nothing behind for the next.
    engine::TriggerGrid grid(fewBodies);
    StepOf(grid, boxes, nullptr);
    return StepOf(grid, boxes, reports);
}

void ExpectBruteForcePairsOnce(const std::vector<Box>& boxes) {
    const Pairs expected = BruteForce(boxes);
    for (const std::size_t fewBodies : kFewBodiesBothWays) {
        int reports = 0;
        EXPECT_EQ(FromGrid(boxes, fewBodies, &reports), expected) << "few bodies: " << fewBodies;
        EXPECT_EQ(reports, static_cast<int>(expected.size()))
            << "few bodies: " << fewBodies << ": a pair was reported more than once";
    }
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
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, AManyBodiedGroupWithOnlyAFewPartnersOrNoneStillMeetsThemAll) {
    // Mouths (1) with three loose weapons (2) their only partners, bodies (0)
    // with none at all (their partner layer 3 is empty this step).
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-12.f, 12.f);
    std::uniform_real_distribution<float> size(0.3f, 5.f);  // wide mouths, many cells each
    std::vector<Box> boxes;
    for (int i = 0; i < 400; ++i) {
        const float x = place(random), z = place(random);
        boxes.push_back({x, z, x + size(random), z + size(random), 1, 1u << 2});
    }
    for (int i = 0; i < 300; ++i) {
        const float x = place(random), z = place(random);
        boxes.push_back({x, z, x + 1.f, z + 1.f, 0, 1u << 3});
    }
    for (const float x : {-4.f, 0.f, 7.5f}) boxes.push_back({x, x, x + 1.2f, x + 0.2f, 2, 1u << 1});
    ASSERT_FALSE(BruteForce(boxes).empty());
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, AGridKeptAcrossCrowdsOfEverySizeForgetsTheLastOne) {
    // Its tables keep their largest size: a small step after a big one must
    // read only what it wrote itself. Groups cross the few-bodies line both ways.
    std::mt19937 random(11);
    engine::TriggerGrid grid;
    for (const int count : {600, 4, 3000, 0, 50, 2, 200}) {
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
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, AFewBodiesMeetATabledCrowdWhereverTheyLieAndHoweverLong) {
    // Bodies (0) fill a table that weapons (2) ask; a few walls (3) meet the
    // bodies too: long ones along the crowd's edges, ones that end exactly on
    // a body or start past the table's ground, an oversized one and a broken one.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::uint32_t bodies = (1u << 2) | (1u << 3), weapons = 1u << 0, walls = 1u << 0;
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(-20.f, 20.f);
    std::vector<Box> boxes;
    for (int i = 0; i < 500; ++i) {
        const float x = place(random), z = place(random);
        boxes.push_back({x, z, x + 0.8f, z + 0.8f, 0, bodies});
        if (i % 3 == 0) boxes.push_back({x + 0.5f, z - 0.4f, x + 1.6f, z + 0.3f, 2, weapons});
    }
    const Box& first = boxes.front();
    const std::vector<Box> few = {
        {-21.f, -21.f, 21.f, -19.5f, 3, walls},                        // along one edge
        {19.5f, -21.f, 21.f, 21.f, 3, walls},                          // along another
        {first.maxX, first.maxZ, first.maxX + 3.f, first.maxZ + 0.1f, 3, walls},  // from a corner
        {first.minX - 2.f, first.minZ - 2.f, first.minX, first.minZ, 3, walls},   // to a corner
        {-40.f, -40.f, -30.f, -30.f, 3, walls},                        // off the table's ground
        {-2000.f, 0.f, 2000.f, 0.5f, 3, walls},                        // oversized
        {nan, 0.f, nan, 1.f, 3, walls},                                // broken
    };
    boxes.insert(boxes.end(), few.begin(), few.end());
    ExpectBruteForcePairsOnce(boxes);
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
        {0.f, nan, 1.f, 1.f, 1, one},        // broken on one bound only: each of the four
        {0.f, 0.f, nan, 1.f, 1, one},
        {0.f, 0.f, 1.f, nan, 1, one},
        {nan, 0.f, 1.f, 1.f, 0, zero},
        // Small but beyond the farthest cell, below and above: a pair each.
        {-3e8f, 0.f, -3e8f + 64.f, 1.f, 0, zero}, {-3e8f + 32.f, 0.5f, -3e8f + 96.f, 2.f, 1, one},
        {3e8f, -3e8f, 3e8f + 64.f, -3e8f + 64.f, 0, zero}, {3e8f + 32.f, -3e8f, 3e8f + 96.f, -3e8f + 32.f, 0, zero},
    };
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, ACrowdWithOneBodyFarAwayStillMeetsWhomItTouches) {
    // One stray body stretches its group's ground a long way: the cells get
    // coarser, the pairs stay the same.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> place(-15.f, 15.f);
    std::vector<Box> boxes;
    for (int i = 0; i < 400; ++i) {
        const float x = place(random), z = place(random);
        const int kind = i % 4;
        boxes.push_back({x, z, x + 0.9f, z + 0.9f, kLayers[kind], kMasks[kind]});
    }
    for (const float far : {-3e6f, 4e7f}) {
        boxes.push_back({far, 1.f, far + 1.f, 2.f, 0, kMasks[0]});          // a body out there
        boxes.push_back({far + 0.5f, 1.5f, far + 2.f, 3.f, 2, kMasks[2]});  // and a weapon on it
    }
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, BodiesThatJustTouchFarFromTheOriginMeetBesideAWideOne) {
    // A look-up reaches back by its partner group's widest body: bodies that
    // end exactly where a weapon starts, where float widths round, must
    // still be found, with one wide body in the group and without.
    for (const float origin : {0.f, 3000.f, -123456.f}) {
        for (const bool withWide : {false, true}) {
            std::mt19937 random(13);
            std::uniform_real_distribution<float> place(-6.f, 6.f);
            std::uniform_real_distribution<float> width(0.1f, 1.9f);
            std::vector<Box> boxes;
            for (int i = 0; i < 200; ++i) {
                const float x = origin + place(random), z = origin + place(random);
                const float w = width(random);
                boxes.push_back({x, z, x + w, z + w, 0, kMasks[0]});  // a body
                // A weapon whose corner is exactly the body's far corner.
                if (i % 2 == 0) boxes.push_back({x + w, z + w, x + w + 0.3f, z + w + 0.2f, 2, kMasks[2]});
            }
            if (withWide) boxes.push_back({origin - 9.f, origin, origin + 9.f, origin + 0.5f, 0, kMasks[0]});
            ExpectBruteForcePairsOnce(boxes);
        }
    }
}

TEST(TriggerGridTest, TabledBodiesMeetWhatTouchesThemOnAnySideZerosOfEitherSignIncluded) {
    // A tabled crowd, with a weapon touching each body exactly on one side,
    // in turn: left, right, below, above. Half of them stand on the zero
    // lines and touch there with the other sign of zero. The bodies of
    // layer 3 may touch one another and touch the same way, so both the
    // look-ups of another group and those within one are held to it.
    constexpr std::uint32_t kSelf = 1u << 3;
    std::vector<Box> boxes;
    for (int i = 0; i < 48; ++i) {
        const bool onZero = i % 2 == 0;
        const float x = onZero ? 0.f : 3.f * static_cast<float>(i);
        const float z = onZero ? 4.f * static_cast<float>(i) : 0.f;
        const float w = 0.5f + 0.01f * static_cast<float>(i);
        const float otherZero = -0.f;
        for (const int layer : {0, 3}) {
            const float lift = layer == 0 ? 0.f : 500.f;  // the two crowds far apart
            const Box body{x, z + lift, x + w, z + lift + w, layer, layer == 0 ? kMasks[0] : kSelf};
            Box toucher = body;
            switch (i / 2 % 4) {
                case 0:  // its max is the body's min
                    toucher.minX = x - 0.3f, toucher.maxX = x == 0.f ? otherZero : x;
                    break;
                case 1:  // its min is the body's max
                    toucher.minX = x + w, toucher.maxX = x + w + 0.3f;
                    break;
                case 2:
                    toucher.minZ = z + lift - 0.3f, toucher.maxZ = z + lift == 0.f ? otherZero : z + lift;
                    break;
                default:
                    toucher.minZ = z + lift + w, toucher.maxZ = z + lift + w + 0.2f;
                    break;
            }
            if (layer == 0) toucher.layer = 2, toucher.mask = kMasks[2];
            boxes.push_back(body);
            boxes.push_back(toucher);
        }
    }
    ExpectBruteForcePairsOnce(boxes);
}

TEST(TriggerGridTest, EachPairNamesItsBodiesInInsertionOrderOfTheirGroupsWhicheverGroupIsLarger) {
    // Narrow tests need not be symmetric, so which body comes first must not
    // depend on how the pairs were found: the group that met the grid first,
    // or within a group the body inserted first, or a body checked directly.
    struct Case {
        int weapons, bodies;
        bool weaponsFirst;
    };
    const Case cases[] = {{40, 300, true},  {40, 300, false}, {300, 40, true},
                          {300, 40, false}, {5, 300, true},   {300, 5, false}};
    for (const Case& c : cases) {
        std::mt19937 random(9);
        std::uniform_real_distribution<float> place(-8.f, 8.f);
        std::vector<Box> boxes;
        auto add = [&](int count, int kind) {
            for (int i = 0; i < count; ++i) {
                const float x = place(random), z = place(random);
                boxes.push_back({x, z, x + 1.f, z + 1.f, kLayers[kind], kMasks[kind]});
            }
        };
        add(c.weaponsFirst ? c.weapons : c.bodies, c.weaponsFirst ? 2 : 0);
        add(c.weaponsFirst ? c.bodies : c.weapons, c.weaponsFirst ? 0 : 2);
        const std::uint32_t firstGroupEnd = static_cast<std::uint32_t>(c.weaponsFirst ? c.weapons : c.bodies);
        const bool firstFew = firstGroupEnd <= engine::TriggerGrid::kFewBodies;
        const bool secondFew = boxes.size() - firstGroupEnd <= engine::TriggerGrid::kFewBodies;
        engine::TriggerGrid grid;
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            grid.Insert(i, b.minX, b.minZ, b.maxX, b.maxZ, b.layer, b.mask);
        }
        int wrong = 0;
        int pairs = 0;
        grid.ForEachCandidatePair([&](std::uint32_t a, std::uint32_t b) {
            ++pairs;
            const bool aFirstGroup = a < firstGroupEnd;
            const bool bFirstGroup = b < firstGroupEnd;
            const bool aDirect = aFirstGroup ? firstFew : secondFew;
            const bool bDirect = bFirstGroup ? firstFew : secondFew;
            const bool expectedOrder = aDirect != bDirect ? aDirect : a < b;
            if (!expectedOrder) ++wrong;
        });
        EXPECT_GT(pairs, 0);
        EXPECT_EQ(wrong, 0) << c.weapons << " weapons, " << c.bodies << " bodies, weapons first "
                            << c.weaponsFirst;
    }
}

}  // namespace
