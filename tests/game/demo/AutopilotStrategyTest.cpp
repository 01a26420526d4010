#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/demo/CarefulPlay.h"
#include "game/demo/GreedyPlay.h"
#include "game/demo/Sight.h"

namespace {

using engine::Vector2;
using Korvo_Project::CarefulGoal;
using Korvo_Project::GreedyGoal;
using Korvo_Project::SeenFighter;
using Korvo_Project::SeenPickup;
using Korvo_Project::Sight;

// The player at the middle of a 36 x 36 arena, level 5 with a sword's bonus.
Sight Middle(int lives = 3) {
    Sight sight;
    sight.position = {0.f, 0.f};
    sight.level = 5;
    sight.lives = lives;
    sight.fullLives = 3;
    sight.weaponBonus = 0.3f;
    sight.arenaLow = {-18.f, -18.f};
    sight.arenaHigh = {18.f, 18.f};
    return sight;
}

SeenPickup Meat(Vector2 at) {
    return {at, false, 0.f};
}
SeenPickup Weapon(Vector2 at, float bonus) {
    return {at, true, bonus};
}
SeenFighter Fighter(Vector2 at, int level, float bonus = 0.f) {
    return {at, level, bonus};
}

TEST(AutopilotStrategyTest, WithNothingOnScreenNeitherHasAGoal) {
    EXPECT_EQ(GreedyGoal(Middle()), std::nullopt);
    EXPECT_EQ(CarefulGoal(Middle()), std::nullopt);
}

// Where each strategy runs in one situation: the position it aims for.
struct Situation {
    const char* what;
    Sight sight;
    Vector2 greedy;
    Vector2 careful;
};

TEST(AutopilotStrategyTest, GreedyRunsForTheNearestPickupWhereCarefulWeighsTheFighters) {
    // The fighter stands by the near meat, but not yet near the player.
    Sight guarded = Middle(1);
    guarded.pickups = {Meat({2, 0}), Meat({-6, 0})};
    guarded.fighters = {Fighter({7, 0}, 9)};

    Sight guardedButHealthy = guarded;
    guardedButHealthy.lives = 3;

    Sight crowded = Middle();
    crowded.pickups = {Meat({3, 3}), Meat({-5, -5})};
    crowded.fighters = {Fighter({4, 3}, 1), Fighter({2, 4}, 1)};

    Sight weapons = Middle();
    weapons.pickups = {Weapon({2, 0}, 0.1f), Weapon({5, 5}, 0.4f)};

    Sight weaker = guarded;
    weaker.fighters = {Fighter({7, 0}, 2, 0.1f)};

    const Situation situations[] = {
        {"a bigger fighter by the near meat, one life left", guarded, Vector2(2, 0), Vector2(-6, 0)},
        {"the same with every life left", guardedButHealthy, Vector2(2, 0), Vector2(2, 0)},
        {"two fighters around the near meat", crowded, Vector2(3, 3), Vector2(-5, -5)},
        {"a worse weapon near, a better one farther", weapons, Vector2(2, 0), Vector2(5, 5)},
        {"a smaller, worse-armed fighter by the meat, one life left", weaker, Vector2(2, 0), Vector2(2, 0)},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(GreedyGoal(s.sight), s.greedy);
        EXPECT_EQ(CarefulGoal(s.sight), s.careful);
    }
}

TEST(AutopilotStrategyTest, CarefulLowOnLivesRunsFromWhatOutclassesItAndGreedyDoesNot) {
    for (const SeenFighter& threat : {Fighter({2, 0}, 9), Fighter({2, 0}, 5, 0.8f)}) {
        Sight sight = Middle(1);
        sight.pickups = {Meat({1.5f, 0.5f})};
        sight.fighters = {threat};
        EXPECT_EQ(GreedyGoal(sight), Vector2(1.5f, 0.5f));
        const std::optional<Vector2> goal = CarefulGoal(sight);
        ASSERT_TRUE(goal);
        EXPECT_LT(goal->x, -3.f) << "runs away from the fighter on its right";
    }
}

TEST(AutopilotStrategyTest, CarefulFlightsSlideAlongWallsAndLeaveCorners) {
    // Against the east wall with the threat coming from the west: the way out
    // runs along the wall, not into it.
    Sight wall = Middle(1);
    wall.position = {17.f, 0.f};
    wall.fighters = {Fighter({14.f, -1.f}, 9)};
    const std::optional<Vector2> along = CarefulGoal(wall);
    ASSERT_TRUE(along);
    EXPECT_LE(along->x, 16.5f);
    EXPECT_GT(along->y, 2.f);

    // Cornered, with the threat in the corner's mouth: out along a wall.
    Sight corner = Middle(1);
    corner.position = {17.5f, 17.5f};
    corner.fighters = {Fighter({15.f, 15.f}, 9)};
    const std::optional<Vector2> out = CarefulGoal(corner);
    ASSERT_TRUE(out);
    EXPECT_GT(glm::length(*out - corner.position), 2.5f);
    EXPECT_LE(std::max(out->x, out->y), 16.5f);
}

}  // namespace
