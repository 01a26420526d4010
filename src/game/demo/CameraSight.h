#pragma once

#include <vector>

#include "game/demo/Sight.h"

namespace engine {
class GameObject;
}

namespace Korvo_Project {

class Field;
class MainCamera;
class Meat;
class StickMan;
class Weapon;

// Fills a Sight from the running match with what the player's camera shows
// now: meat, landed weapons and other living fighters on screen, and the
// player's own state. The lists it walks are kept between looks so that a
// warm look allocates nothing.
class CameraSight {
public:
    // `arena` holds the match's meat and fighters, `drops` the weapons lying
    // loose (may be null: no box has opened yet).
    void Look(const StickMan& player, int fullLives, const Field& field, const MainCamera& camera,
              const engine::GameObject& arena, const engine::GameObject* drops, Sight& sight);

private:
    std::vector<Meat*> _meats;
    std::vector<Weapon*> _weapons;
    std::vector<StickMan*> _fighters;
};

}  // namespace Korvo_Project
