/*
 * Opens a pooled box on contact with the weapon layer and sends it back after its effect.
 * Co_ReturnSequence hides the model, shows the effect, reports the position through the registered
 * callback, waits and calls the pool. The collider's enabled state doubles as the open flag, and
 * OnGet resets it together with model and effect for the next use.
 */
#include "game/arena/RandomBox.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/fighters/ObjectLayer.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void RandomBox::DescribeFields(engine::Fields<RandomBox>& fields) {
    fields.Require("_collider", &RandomBox::_collider)
        .Require("_modelObject", &RandomBox::_modelObject)
        .Require("_openEffect", &RandomBox::_openEffect)
        .Add("_openEffectDuration", &RandomBox::_openEffectDuration);
}

void RandomBox::OnCreate(std::function<void()> returnPool) {
    _returnPool = std::move(returnPool);
    GetGameObject().SetActive(false);
}

void RandomBox::OnGet() {
    _collider->SetEnabled(true);
    _modelObject->SetActive(true);
    _openEffect->SetActive(false);
    GetGameObject().SetActive(true);
}

void RandomBox::OnReturn() {
    GetGameObject().SetActive(false);
}

void RandomBox::RegistSpawnItemCallback(SpawnItem spawnItem) {
    _spawnItem = std::move(spawnItem);
}

bool RandomBox::IsOpen() const {
    // A returned box reads as open until OnGet enables the collider again.
    return !_collider->Enabled();
}

void RandomBox::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() == ObjectLayer::Weapon()) StartRoutine(Co_ReturnSequence());
}

engine::Routine RandomBox::Co_ReturnSequence() {
    // Closed at once, inside the contact: a second weapon finds nothing to open.
    _collider->SetEnabled(false);
    _modelObject->SetActive(false);
    _openEffect->SetActive(true);
    GameSound::BoxBreak(GetTransform().Position());
    // Called before the wait, so weapons fly out while the effect shows.
    if (_spawnItem) _spawnItem(GetTransform().Position());
    // The box stays active during the wait; returning it earlier would hide the effect.
    co_await engine::WaitForSeconds(_openEffectDuration);
    if (_returnPool) _returnPool();
}

}  // namespace Korvo_Project
