#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/RandomGenerator.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Korvo_Project {

class Field;
class Meat;
class Player;
class Weapon;

// Where the autopilot pushes the joystick: toward the nearest meat or
// landed weapon, away from the walls, with a little wobble so that no two
// matches play alike. Reads the scene as a player reads the screen.
class SteeringChoice {
public:
    // A joystick direction (x right, y up, length 1), or zero when there is
    // no player to steer.
    engine::Vector2 Direction();

private:
    void FindArena();
    // Scene roots by name, looked up again only once they are gone.
    engine::GameObject* Root(engine::Ref<engine::GameObject>& cached, const char* name);
    void ChooseTarget(const engine::Vector3& position);
    engine::Vector2 AwayFromWalls(const engine::Vector3& position) const;
    engine::Vector2 Wobble(engine::Vector2 direction);

    engine::RandomGenerator _random;
    std::uint64_t _frames = 0;
    engine::Ref<Player> _player;
    engine::Ref<Field> _field;
    engine::Ref<engine::GameObject> _target;
    engine::Ref<engine::GameObject> _flow;
    engine::Ref<engine::GameObject> _drops;
    // Kept between looks so that looking allocates nothing once warm.
    std::vector<Meat*> _meats;
    std::vector<Weapon*> _weapons;
    engine::Vector2 _wander{0.f, 1.f};
    float _wobbleDegrees = 0.f;
};

}  // namespace Korvo_Project
