#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class Fields;
}

namespace Korvo_Project {

// The arena: two corner markers bound its floor, and it hands out random
// points on that floor.
class Field final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<Field>& fields);

    void Init();
    void Release();
    // A point kept away from every point this call handed out before, where
    // five draws allow; remembered until Release. Used to place fighters.
    engine::Vector3 GetRandomSpawnPoint();
    // A plain random point; nothing remembered or consulted. Used for meat and boxes.
    engine::Vector3 GetRandomSpawnPoint_2();

    // Moves a point on the floor back inside the walls. Walls only report
    // contacts, so this is what stops the player's fighter walking through them.
    engine::Vector3 ClampInside(engine::Vector3 position) const;
    // The corners of the floor rectangle that points are drawn from (x, z).
    engine::Vector2 MinCorner() const;
    engine::Vector2 MaxCorner() const;

    const std::vector<engine::Vector3>& AlreadySpawnPoints() const { return _alreadySpawnPoints; }

private:
    static constexpr float TOO_CLOSE_SQUARED = 1.5f;
    static constexpr int MAX_CANDIDATES = 5;
    static constexpr float WALL_CLEARANCE = 1.f;

    engine::Vector3 DrawCandidate() const;
    bool IsTooClose(const engine::Vector3& candidate) const;

    engine::Transform* _leftTopPoint = nullptr;
    engine::Transform* _rightBottomPoint = nullptr;
    std::vector<engine::Vector3> _alreadySpawnPoints;
};

}  // namespace Korvo_Project
