/*
 * Connects the player's fighter to its panel and passes level-ups on to the match. Init must run
 * before SetLobby, which disarms the weapon that Init equips and then starts the wandering
 * routines. Outside the lobby no routine is started here, so movement has to come from the caller.
 */
#include "game/fighters/Player.h"

#include "engine/assets/TypeRegistry.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/HitFlash.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/Weapon.h"

namespace Korvo_Project {
namespace {
constexpr const char* PLAYER_NAME = "player";
}

void Player::DescribeFields(engine::Fields<Player>& fields) {
    fields.Require("_stickMan", &Player::_stickMan).Require("_panel", &Player::_panel);
}

void Player::Init(const BellanceData& data, Callback onLevelUp, Callback onDead, Callback onKilled,
                  SpawnEffect spawnHitEffect) {
    _onLevelUp = std::move(onLevelUp);
    _spawnHitEffect = std::move(spawnHitEffect);
    // The final true marks the fighter as the player's, which adds the cheat speeds from the data
    // to its defaults.
    _stickMan->Init(
        GetTransform(), data, [this] { OnHit(); }, std::move(onDead), [this] { OnLevelUp(); },
        std::move(onKilled), true);
    _stickMan->EquipWeapon(*data.GetPlayerDefaultWeaponObject());
    _stickMan->GetGameObject().SetName(PLAYER_NAME);
    _panel->Init(data.DefaultLifeCount, _stickMan->Level(), PLAYER_NAME);
    GetTransform().SetPosition(engine::Vector3(0.f));
}

void Player::OnHit() {
    _panel->CutHPBar(1.f);
    if (auto* flash = _stickMan->GetGameObject().GetComponent<HitFlash>()) flash->Play();
    // The effect grows with the fighter.
    if (_spawnHitEffect)
        _spawnHitEffect(EEffectType::Hit, GetTransform().Position(), GetTransform().LocalScale().x * 2.f);
}

// The fighter has already raised its level and grown when this runs, so the outer callback sees
// the new state and an updated panel.
void Player::OnLevelUp() {
    _panel->SetLevelText(_stickMan->Level(), true);
    if (_onLevelUp) _onLevelUp();
}

void Player::SetLobby() {
    _stickMan->SetLooby();
    _panel->GetGameObject().SetActive(false);
    _changeDirCo = StartRoutine(Co_ChangeDir());
    _movementCo = StartRoutine(Co_Movemnet());
}

engine::Routine Player::Co_ChangeDir() {
    return Wandering::Co_ChangeDir(_stickMan, LOBBY_TIMINGS);
}

engine::Routine Player::Co_Movemnet() {
    return Wandering::Co_Movemnet(_stickMan);
}

// The handles are still default-constructed if SetLobby was never called.
void Player::Release() {
    StopRoutine(_changeDirCo);
    StopRoutine(_movementCo);
    _stickMan->Release();
    _panel->Release();
}

}  // namespace Korvo_Project
