/*
 * Picks the closest pickup in one pass over the sight, with the caller's filter applied before any
 * distance is compared.
 */
#include "game/demo/Sight.h"

#include <limits>

namespace Korvo_Project {
namespace {

constexpr float kWeaponDistanceFactor = 0.7f;

}  // namespace

std::optional<engine::Vector2> NearestPickup(const Sight& sight,
                                             const std::function<bool(const SeenPickup&)>& wanted) {
    std::optional<engine::Vector2> nearest;
    float best = std::numeric_limits<float>::max();
    for (const SeenPickup& pickup : sight.pickups) {
        if (!wanted(pickup)) continue;
        const float distance =
            glm::length(pickup.position - sight.position) * (pickup.isWeapon ? kWeaponDistanceFactor : 1.f);
        // A weapon 10 away counts as 7 and beats meat at 8. On a tie the earlier pickup stays.
        if (distance < best) {
            best = distance;
            nearest = pickup.position;
        }
    }
    return nearest;
}

}  // namespace Korvo_Project
