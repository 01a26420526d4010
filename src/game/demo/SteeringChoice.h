#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/RandomGenerator.h"
#include "game/demo/AutopilotStrategy.h"
#include "game/demo/CameraSight.h"
#include "game/demo/Sight.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Korvo_Project {

class Field;
class MainCamera;
class Player;

// Where the autopilot pushes the joystick. Every few frames it looks at what
// the camera shows and lets its strategy pick a point to run to; with
// nothing to do on screen it roams toward random points of the arena. It
// keeps off the walls and wobbles a little, as a thumb does, so that no two
// matches play alike.
class SteeringChoice {
public:
    explicit SteeringChoice(AutopilotStrategy strategy) : _strategy(strategy) {}

    // A joystick direction (x right, y up, length 1), or zero when there is
    // no player to steer.
    engine::Vector2 Direction();

private:
    void FindArena();
    // Scene roots by name, looked up again only once they are gone.
    engine::GameObject* Root(engine::Ref<engine::GameObject>& cached, const char* name);
    void Look();
    engine::Vector2 Roam(engine::Vector2 position);
    engine::Vector2 AwayFromWalls(engine::Vector2 position) const;
    engine::Vector2 Wobble(engine::Vector2 direction);
    // Uniform in [0, 1), mapped from the generator's bits the same way everywhere.

    AutopilotStrategy _strategy;
    engine::RandomGenerator _random;
    std::uint64_t _frames = 0;
    engine::Ref<Player> _player;
    engine::Ref<Field> _field;
    engine::Ref<MainCamera> _camera;
    engine::Ref<engine::GameObject> _flow;
    engine::Ref<engine::GameObject> _drops;
    int _fullLives = 0;
    CameraSight _cameraSight;
    Sight _sight;
    std::optional<engine::Vector2> _goal;
    engine::Vector2 _roamGoal{0.f};
    std::uint64_t _roamUntilFrame = 0;
    float _wobbleDegrees = 0.f;
};

}  // namespace Korvo_Project
