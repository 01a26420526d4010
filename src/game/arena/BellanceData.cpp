#include "game/arena/BellanceData.h"

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/WeightedRandomPicker.h"

namespace Korvo_Project {
namespace {

template <class T>
const T* RandomEntry(const std::vector<const T*>& list) {
    return list[static_cast<std::size_t>(MathUtility::GetRandomRange(0, static_cast<int>(list.size())))];
}

Weapon* CloneWeapon(const Weapon* origin) {
    Weapon* clone = ObjectUtility::Instantiate(origin, nullptr);
    clone->Init();
    return clone;
}

[[noreturn]] void FailAt(engine::DecodeContext& context, std::string field, std::string_view expected) {
    context.SetField(std::move(field));
    context.Fail(expected);
}

std::string Indexed(const char* field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace

void BellanceData::DescribeFields(engine::Fields<BellanceData>& fields) {
    fields.Add("PlayTimeSec", &BellanceData::PlayTimeSec)
        .Add("MeatSpawnInterval", &BellanceData::MeatSpawnInterval)
        .Add("MeatSpawnSize", &BellanceData::MeatSpawnSize)
        .Add("CameraSizeUpDatas", &BellanceData::CameraSizeUpDatas)
        .Add("RandomBoxSpawnInterval", &BellanceData::RandomBoxSpawnInterval)
        .Add("RandomBoxDropWeaponSize", &BellanceData::RandomBoxDropWeaponSize)
        .Add("RandomBoxWeapons", &BellanceData::RandomBoxWeapons)
        .Add("DefaultLifeCount", &BellanceData::DefaultLifeCount)
        .Add("DefaultMoveSpeed", &BellanceData::DefaultMoveSpeed)
        .Add("DefaultAttackSpeed", &BellanceData::DefaultAttackSpeed)
        .Add("DefaultHairs", &BellanceData::DefaultHairs)
        .Add("DefaultBodys", &BellanceData::DefaultBodys)
        .Add("UpgradeMoveSpeed", &BellanceData::UpgradeMoveSpeed)
        .Add("UpgradeAttackSpeed", &BellanceData::UpgradeAttackSpeed)
        .Add("UpgradeScale", &BellanceData::UpgradeScale)
        .Add("PlayerDefaultWeapon", &BellanceData::PlayerDefaultWeapon)
        .Add("PlayerCheatMoveSpeed", &BellanceData::PlayerCheatMoveSpeed)
        .Add("PlayerCheatAttackSpeed", &BellanceData::PlayerCheatAttackSpeed)
        .Add("AISpawnSize", &BellanceData::AISpawnSize)
        .Add("AIDefaultWeapons", &BellanceData::AIDefaultWeapons);
}

void BellanceData::Validate(engine::DecodeContext& context) const {
    if (PlayTimeSec <= 0.f) FailAt(context, "PlayTimeSec", "a positive number of seconds");
    ValidateLooks(context);
    ValidateWeapons(context);
    ValidateZoomTable(context);
    ValidateRandomBoxWeapons(context);
}

void BellanceData::ValidateLooks(engine::DecodeContext& context) const {
    // A null hair is a bald fighter; a null body would be an invisible one.
    if (DefaultHairs.empty()) FailAt(context, "DefaultHairs", "at least one hair mesh (null for none)");
    if (DefaultBodys.empty()) FailAt(context, "DefaultBodys", "at least one body mesh");
    for (std::size_t i = 0; i < DefaultBodys.size(); ++i) {
        if (!DefaultBodys[i]) FailAt(context, Indexed("DefaultBodys", i), "a body mesh");
    }
}

void BellanceData::ValidateWeapons(engine::DecodeContext& context) const {
    if (!PlayerDefaultWeapon) FailAt(context, "PlayerDefaultWeapon", "a weapon template");
    if (AIDefaultWeapons.empty()) FailAt(context, "AIDefaultWeapons", "at least one weapon template");
    for (std::size_t i = 0; i < AIDefaultWeapons.size(); ++i) {
        if (!AIDefaultWeapons[i]) FailAt(context, Indexed("AIDefaultWeapons", i), "a weapon template");
    }
}

void BellanceData::ValidateZoomTable(engine::DecodeContext& context) const {
    std::set<int> levels;
    for (std::size_t i = 0; i < CameraSizeUpDatas.size(); ++i) {
        if (!levels.insert(CameraSizeUpDatas[i].Level).second) {
            FailAt(context, Indexed("CameraSizeUpDatas", i) + ".Level", "a level no other zoom step uses");
        }
    }
}

void BellanceData::ValidateRandomBoxWeapons(engine::DecodeContext& context) const {
    for (std::size_t i = 0; i < RandomBoxWeapons.size(); ++i) {
        if (!RandomBoxWeapons[i]) FailAt(context, Indexed("RandomBoxWeapons", i), "a weapon template");
    }
    if (RandomBoxDropWeaponSize <= 0) return;
    // The draw counts each template once, with its first weight, and skips
    // negative weights; the sum must fit the picker's total.
    std::set<const Weapon*> counted;
    std::int64_t sum = 0;
    for (const Weapon* weapon : RandomBoxWeapons) {
        if (weapon->Weight() >= 0 && counted.insert(weapon).second) sum += weapon->Weight();
    }
    if (counted.empty()) {
        FailAt(context, "RandomBoxWeapons", "at least one weapon template with a drop weight of 0 or more");
    }
    if (sum > std::numeric_limits<int>::max()) {
        FailAt(context, "RandomBoxWeapons", "drop weights that add up to no more than 2147483647");
    }
}

const engine::Mesh* BellanceData::GetRandomHair() const {
    return RandomEntry(DefaultHairs);
}

const engine::Mesh* BellanceData::GetRandomBody() const {
    return RandomEntry(DefaultBodys);
}

Weapon* BellanceData::GetPlayerDefaultWeaponObject() const {
    return CloneWeapon(PlayerDefaultWeapon);
}

Weapon* BellanceData::GetAIDefaultWeaponObject() const {
    return CloneWeapon(RandomEntry(AIDefaultWeapons));
}

std::vector<Weapon*> BellanceData::GetRandomBoxWeaponObjects() const {
    WeightedRandomPicker<const Weapon*> picker;
    for (const Weapon* weapon : RandomBoxWeapons) picker.Add(weapon, weapon->Weight());
    std::vector<Weapon*> weapons;
    for (int i = 0; i < RandomBoxDropWeaponSize; ++i) weapons.push_back(CloneWeapon(picker.RandomPick()));
    return weapons;
}

}  // namespace Korvo_Project
