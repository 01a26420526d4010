/*
 * Forwards the component's update to one static walk in WeaponLook.
 */
#include "game/fighters/RestingWeaponLooks.h"

#include "game/fighters/WeaponLook.h"

namespace Korvo_Project {

void RestingWeaponLooks::Update() { WeaponLook::FollowResting(); }

}  // namespace Korvo_Project
