#include "game/fighters/AI.h"

#include "engine/assets/TypeRegistry.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/HitFlash.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/Weapon.h"

namespace Korvo_Project {

void AI::DescribeFields(engine::Fields<AI>& fields) {
    fields.Require("_stickMan", &AI::_stickMan).Require("_panel", &AI::_panel);
}

void AI::Init(const BellanceData& data, const std::string& name, engine::Vector3 spawnPoint, Callback onDead,
              Callback onKilled, SpawnEffect spawnHitEffect) {
    _spawnHitEffect = std::move(spawnHitEffect);
    _stickMan->Init(
        GetTransform(), data, [this] { OnHit(); }, std::move(onDead), [this] { OnLevelUp(); },
        std::move(onKilled), false);
    // Equipping must follow the fighter's Init, because the weapon is handed the kill callback
    // stored there.
    _stickMan->EquipWeapon(*data.GetAIDefaultWeaponObject());
    _stickMan->GetGameObject().SetName(name);
    _panel->Init(data.DefaultLifeCount, _stickMan->Level(), name);
    GetTransform().SetPosition(spawnPoint);
    StartMove();
}

void AI::StartMove() {
    _changeDirCo = StartRoutine(Co_ChangeDir());
    _movementCo = StartRoutine(Co_Movemnet());
}

engine::Routine AI::Co_ChangeDir() {
    return Wandering::Co_ChangeDir(_stickMan, BOT_TIMINGS);
}

engine::Routine AI::Co_Movemnet() {
    return Wandering::Co_Movemnet(_stickMan);
}

void AI::OnHit() {
    _panel->CutHPBar(1.f);
    if (HitFlash* flash = Flash()) flash->Play();
    if (_spawnHitEffect)
        _spawnHitEffect(EEffectType::Hit, GetTransform().Position(), GetTransform().LocalScale().x * 2.f);
}

HitFlash* AI::Flash() {
    // Kept between hits: a crowd takes dozens a frame, and each lookup would
    // try every component of the fighter. A flash gone or not yet added is
    // looked up again, so the first live one is found as before.
    if (HitFlash* kept = _hitFlash.Get()) return kept;
    HitFlash* found = _stickMan->GetGameObject().GetComponent<HitFlash>();
    _hitFlash = found;
    return found;
}

void AI::OnLevelUp() {
    _panel->SetLevelText(_stickMan->Level(), false);
}

void AI::Respawn(const BellanceData& data, engine::Vector3 pos) {
    GetTransform().SetPosition(pos);
    // Switched on before the fighter's Respawn, which sets the animator speeds again; an animator
    // loses them when switched off.
    GetGameObject().SetActive(true);
    _stickMan->Respawn(data);
    _panel->Respawn(data.DefaultLifeCount);
    // The death ended both routines.
    StartMove();
}

void AI::SetLobby() {
    _stickMan->SetLooby();
    _panel->GetGameObject().SetActive(false);
}

void AI::Release() {
    StopRoutine(_changeDirCo);
    StopRoutine(_movementCo);
    _stickMan->Release();
    _panel->Release();
}

}  // namespace Korvo_Project
