#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Korvo_Project {

// Something to pick up: meat, or a weapon lying on the floor.
struct SeenPickup {
    engine::Vector2 position{0.f};
    bool isWeapon = false;
    // A weapon's attack speed bonus; 0 for meat.
    float weaponBonus = 0.f;
};

// Another living fighter.
struct SeenFighter {
    engine::Vector2 position{0.f};
    int level = 1;
    float weaponBonus = 0.f;
};

// What the player has on screen at one look, and what it knows of itself.
// Positions are on the arena floor: (world x, world z).
struct Sight {
    engine::Vector2 position{0.f};
    int level = 1;
    int lives = 0;
    // The lives it started the match with: the life bar's full length.
    int fullLives = 0;
    float weaponBonus = 0.f;
    // The rectangle inside the walls.
    engine::Vector2 arenaLow{0.f};
    engine::Vector2 arenaHigh{0.f};
    std::vector<SeenPickup> pickups;
    std::vector<SeenFighter> fighters;
};

// The position of the nearest pickup that `wanted` accepts. A weapon counts
// as a little nearer than it is: it is worth a few more steps than meat.
std::optional<engine::Vector2> NearestPickup(const Sight& sight,
                                             const std::function<bool(const SeenPickup&)>& wanted);

}  // namespace Korvo_Project
