#include "game/demo/CarefulPlay.h"

#include <algorithm>

#include "game/demo/Sight.h"

namespace Korvo_Project {
namespace {

// Fighters this close to a point crowd it; this many make a crowd.
constexpr float kCrowdRadius = 4.f;
constexpr int kCrowdSize = 2;
// How far a wary player keeps from fighters that outclass it: beyond the
// reach of a big fighter's swing, with a step to spare.
constexpr float kKeepAway = 6.f;
// How far ahead a flight aims, and how far inside the walls it stays.
constexpr float kFlightReach = 5.f;
constexpr float kWallMargin = 1.5f;
constexpr float kTurnStepDegrees = 30.f;
constexpr float kMaxTurnDegrees = 150.f;

engine::Vector2 Normalised(engine::Vector2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::Vector2(0.f);
}

// Low on lives: a third of the life bar or more is gone.
bool IsWary(const Sight& sight) {
    return sight.lives * 3 <= sight.fullLives * 2;
}

bool Outclasses(const SeenFighter& fighter, const Sight& sight) {
    return fighter.level > sight.level || fighter.weaponBonus > sight.weaponBonus;
}

// Fighters within `radius` of `point` that the player should mind: all of
// them, or, with `onlyOutclassing`, those that outclass it.
int FightersNear(const Sight& sight, engine::Vector2 point, float radius, bool onlyOutclassing) {
    return static_cast<int>(
        std::count_if(sight.fighters.begin(), sight.fighters.end(), [&](const SeenFighter& f) {
            return glm::length(f.position - point) < radius && (!onlyOutclassing || Outclasses(f, sight));
        }));
}

// A push away from what the player should not stay near: a crowd around it
// and, when wary, every fighter that outclasses it; stronger the closer they are.
engine::Vector2 AwayFromDanger(const Sight& sight, bool wary) {
    const bool inCrowd = FightersNear(sight, sight.position, kCrowdRadius, false) >= kCrowdSize;
    engine::Vector2 away{0.f};
    for (const SeenFighter& fighter : sight.fighters) {
        const engine::Vector2 offset = sight.position - fighter.position;
        const float distance = glm::length(offset);
        const float reach = wary && Outclasses(fighter, sight) ? kKeepAway : (inCrowd ? kCrowdRadius : 0.f);
        if (distance < reach) away += Normalised(offset) * (1.f - distance / reach);
    }
    return away;
}

// Where a flight along `heading` should aim: inside the walls, turned as
// little as it takes to leave room ahead, so that a wall or a corner at the
// player's back turns the flight along the wall instead of into it.
engine::Vector2 FlightGoal(const Sight& sight, engine::Vector2 heading) {
    const engine::Vector2 low = sight.arenaLow + kWallMargin;
    const engine::Vector2 high = sight.arenaHigh - kWallMargin;
    const auto flight = [&](float degrees) {
        const engine::Vector2 way = engine::Rotation::Turn(Normalised(heading), degrees);
        return glm::clamp(sight.position + way * kFlightReach, low, high);
    };
    const auto room = [&](engine::Vector2 goal) { return glm::length(goal - sight.position); };
    engine::Vector2 best = flight(0.f);
    for (float degrees = 0.f; degrees <= kMaxTurnDegrees && room(best) < kFlightReach * 0.5f;
         degrees += kTurnStepDegrees) {
        const engine::Vector2 left = flight(degrees);
        const engine::Vector2 right = flight(-degrees);
        best = room(left) >= room(right) ? left : right;
    }
    return best;
}

}  // namespace

std::optional<engine::Vector2> CarefulGoal(const Sight& sight) {
    const bool wary = IsWary(sight);
    const auto worthIt = [&](const SeenPickup& pickup) {
        if (pickup.isWeapon && pickup.weaponBonus <= sight.weaponBonus) return false;
        if (FightersNear(sight, pickup.position, kCrowdRadius, false) >= kCrowdSize) return false;
        return !wary || FightersNear(sight, pickup.position, kKeepAway, true) == 0;
    };
    const std::optional<engine::Vector2> pickup = NearestPickup(sight, worthIt);
    const engine::Vector2 away = AwayFromDanger(sight, wary);
    if (away == engine::Vector2(0.f)) return pickup;
    // Getting away comes first; a pickup only bends the way out.
    engine::Vector2 heading = Normalised(away);
    if (pickup) heading += Normalised(*pickup - sight.position) * 0.5f;
    return FlightGoal(sight, heading);
}

}  // namespace Korvo_Project
