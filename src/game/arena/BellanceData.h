#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/arena/CameraSizeUp.h"
#include "game/foundation/WeightedRandomPicker.h"

namespace engine {
class Mesh;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

class Weapon;

// The game's one tuning record ("System/BellanceData"): match length,
// spawning, the camera's zoom table, fighter start values and growth, and the
// look and weapon catalogues. The asset store owns it; the game only reads it.
class BellanceData final : public engine::DataAsset {
public:
    static void DescribeFields(engine::Fields<BellanceData>& fields);

    // Refuses content the game cannot run on, naming the field.
    void Validate(engine::DecodeContext& context) const override;

    // A fresh draw from the catalogue each call; null hair is a bald fighter.
    const engine::Mesh* GetRandomHair() const;
    const engine::Mesh* GetRandomBody() const;

    // Fresh clones at the scene's root, Init already called; the caller owns them.
    Weapon* GetPlayerDefaultWeaponObject() const;
    Weapon* GetAIDefaultWeaponObject() const;
    // RandomBoxDropWeaponSize weapons, each drawn by its drop weight.
    std::vector<Weapon*> GetRandomBoxWeaponObjects() const;
    // The box catalogue by drop weight, one draw of it per weapon thrown.
    WeightedRandomPicker<const Weapon*> RandomBoxWeaponPicker() const;

    // Match.
    float PlayTimeSec = 0.f;
    float MeatSpawnInterval = 0.f;
    int MeatSpawnSize = 0;
    std::vector<CameraSizeUp> CameraSizeUpDatas;
    float RandomBoxSpawnInterval = 0.f;
    int RandomBoxDropWeaponSize = 0;
    std::vector<const Weapon*> RandomBoxWeapons;

    // Shared by the player and the bots.
    int DefaultLifeCount = 0;
    float DefaultMoveSpeed = 0.f;
    float DefaultAttackSpeed = 0.f;
    std::vector<const engine::Mesh*> DefaultHairs;
    std::vector<const engine::Mesh*> DefaultBodys;

    float UpgradeMoveSpeed = 0.f;
    float UpgradeAttackSpeed = 0.f;
    float UpgradeScale = 0.f;

    // Player.
    const Weapon* PlayerDefaultWeapon = nullptr;
    float PlayerCheatMoveSpeed = 0.f;
    float PlayerCheatAttackSpeed = 0.f;

    // Bots.
    int AISpawnSize = 0;
    std::vector<const Weapon*> AIDefaultWeapons;

private:
    void ValidateRanges(engine::DecodeContext& context) const;
    void ValidateLooks(engine::DecodeContext& context) const;
    void ValidateWeapons(engine::DecodeContext& context) const;
    void ValidateZoomTable(engine::DecodeContext& context) const;
    void ValidateRandomBoxWeapons(engine::DecodeContext& context) const;
};

}  // namespace Korvo_Project
