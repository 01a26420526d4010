/*
 * Checks the tuning record once its fields are decoded, then serves random looks and weapon clones
 * from it. DescribeFields ties content names to members, and Validate stops at the first value the
 * game could not run on. The getters lean on those checks: they index, dereference and clone
 * without testing for empty lists or null weapons. They are const and leave the record as it was,
 * so each call is a new draw.
 */
#include "game/arena/BellanceData.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/ObjectUtility.h"

namespace Korvo_Project {
namespace {

// Picks with equal chance per entry, so a pointer listed twice comes up twice as often. The list
// must not be empty; Validate refuses empty hair, body and bot weapon lists before a draw can
// happen.
template <class T>
const T* RandomEntry(const std::vector<const T*>& list) {
    return list[static_cast<std::size_t>(MathUtility::GetRandomRange(0, static_cast<int>(list.size())))];
}

// Init runs before the clone is handed on, so callers must not call it again. The origin is a
// shared template and has to be non-null.
Weapon* CloneWeapon(const Weapon* origin) {
    Weapon* clone = ObjectUtility::Instantiate(origin, nullptr);
    clone->Init();
    return clone;
}

// Sets the field before failing, so the error points at the right entry. It does not return, which
// lets the checks after a failed test rely on that test having passed.
[[noreturn]] void FailAt(engine::DecodeContext& context, std::string field, std::string_view expected) {
    context.SetField(std::move(field));
    context.Fail(expected);
}

// Counts from zero, like the list itself: the third body gives DefaultBodys[2].
std::string Indexed(const char* field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

// As a designer wrote it: 0.5, 120, 1e+30.
std::string Number(float value) { return fmt::format("{}", value); }

// Far beyond any arena: half the visible height, in world units.
constexpr float MAX_CAMERA_SIZE = 1000.f;

}  // namespace

// The names here are spelled as in the checks below, so an error names the field as the content
// does. Rename one and its check must follow.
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

// The first failure ends the run, so a record with several faults reports one at a time. Ranges go
// first: the random box check later reads a count that is already known to lie between 0 and 100.
void BellanceData::Validate(engine::DecodeContext& context) const {
    ValidateRanges(context);
    ValidateLooks(context);
    ValidateWeapons(context);
    ValidateZoomTable(context);
    ValidateRandomBoxWeapons(context);
}

// What a designer would ever set, with room to spare: beyond it the game
// hangs (100000 meats a death), spawns every frame (an interval of 0), runs
// fighters backwards or blows them up to the size of the arena.
void BellanceData::ValidateRanges(engine::DecodeContext& context) const {
    // Member pointers let one loop test every whole-number field; both limits are allowed values.
    // A new field needs its own row here to be checked at all.
    struct Count {
        const char* field;
        int BellanceData::*member;
        int min, max;
    };
    static constexpr Count COUNTS[] = {
        {"MeatSpawnSize", &BellanceData::MeatSpawnSize, 0, 500},
        {"RandomBoxDropWeaponSize", &BellanceData::RandomBoxDropWeaponSize, 0, 100},
        {"DefaultLifeCount", &BellanceData::DefaultLifeCount, 1, 1000000},
        {"AISpawnSize", &BellanceData::AISpawnSize, 0, 20000},
    };
    for (const Count& count : COUNTS) {
        const int value = this->*count.member;
        if (value < count.min || value > count.max) {
            FailAt(context, count.field,
                   std::to_string(value) + " is out of range: " + std::to_string(count.min) + " to " +
                       std::to_string(count.max));
        }
    }
    // Here the lower limit may itself be refused: PlayTimeSec must be above 0, while UpgradeScale
    // may be exactly 0, meaning no growth.
    struct Amount {
        const char* field;
        float BellanceData::*member;
        float min, max;
        bool minIncluded;
    };
    static constexpr Amount AMOUNTS[] = {
        {"PlayTimeSec", &BellanceData::PlayTimeSec, 0.f, 3600.f, false},
        {"MeatSpawnInterval", &BellanceData::MeatSpawnInterval, 0.05f, 3600.f, true},
        {"RandomBoxSpawnInterval", &BellanceData::RandomBoxSpawnInterval, 0.05f, 3600.f, true},
        {"DefaultMoveSpeed", &BellanceData::DefaultMoveSpeed, 0.f, 100.f, false},
        {"DefaultAttackSpeed", &BellanceData::DefaultAttackSpeed, 0.f, 20.f, false},
        {"UpgradeMoveSpeed", &BellanceData::UpgradeMoveSpeed, 0.f, 10.f, true},
        {"UpgradeAttackSpeed", &BellanceData::UpgradeAttackSpeed, 0.f, 5.f, true},
        {"UpgradeScale", &BellanceData::UpgradeScale, 0.f, 1.f, true},
        {"PlayerCheatMoveSpeed", &BellanceData::PlayerCheatMoveSpeed, 0.f, 100.f, true},
        {"PlayerCheatAttackSpeed", &BellanceData::PlayerCheatAttackSpeed, 0.f, 20.f, true},
    };
    for (const Amount& amount : AMOUNTS) {
        const float value = this->*amount.member;
        // Written as a negated comparison so that NaN, which fails every comparison, counts as too
        // low. A plain value < min would let it through. Infinity is caught by the upper limit.
        const bool low = amount.minIncluded ? !(value >= amount.min) : !(value > amount.min);
        if (low || value > amount.max) {
            FailAt(context, amount.field,
                   Number(value) + " is out of range: " + (amount.minIncluded ? "" : "above ") + Number(amount.min) +
                       " to " + Number(amount.max));
        }
    }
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
    // The player's weapon is cloned straight from this pointer, so null has to be refused here.
    if (!PlayerDefaultWeapon) FailAt(context, "PlayerDefaultWeapon", "a weapon template");
    if (AIDefaultWeapons.empty()) FailAt(context, "AIDefaultWeapons", "at least one weapon template");
    // A null among good entries would show up only in the match that happens to draw it, so each
    // one is tested.
    for (std::size_t i = 0; i < AIDefaultWeapons.size(); ++i) {
        if (!AIDefaultWeapons[i]) FailAt(context, Indexed("AIDefaultWeapons", i), "a weapon template");
    }
}

// An empty table passes, and steps may stand in any order. Levels must differ, since two steps for
// one level would leave the size unclear: levels 5, 8, 5 fail at CameraSizeUpDatas[2].Level.
void BellanceData::ValidateZoomTable(engine::DecodeContext& context) const {
    std::set<int> levels;
    for (std::size_t i = 0; i < CameraSizeUpDatas.size(); ++i) {
        const CameraSizeUp& step = CameraSizeUpDatas[i];
        if (step.Level < 1) {
            FailAt(context, Indexed("CameraSizeUpDatas", i) + ".Level",
                   std::to_string(step.Level) + " is out of range: a level of 1 or more");
        }
        // The negated test refuses NaN as well as zero and negative sizes.
        if (!(step.Size > 0.f) || step.Size > MAX_CAMERA_SIZE) {
            FailAt(context, Indexed("CameraSizeUpDatas", i) + ".Size",
                   Number(step.Size) + " is out of range: above 0 to " + Number(MAX_CAMERA_SIZE));
        }
        if (!levels.insert(step.Level).second) {
            FailAt(context, Indexed("CameraSizeUpDatas", i) + ".Level", "a level no other zoom step uses");
        }
    }
}

// Nulls are refused even when boxes drop nothing, because building the picker reads the weight of
// each entry. With a drop count of 0 no draw is made, so the weights need not add up to anything.
void BellanceData::ValidateRandomBoxWeapons(engine::DecodeContext& context) const {
    for (std::size_t i = 0; i < RandomBoxWeapons.size(); ++i) {
        if (!RandomBoxWeapons[i]) FailAt(context, Indexed("RandomBoxWeapons", i), "a weapon template");
    }
    if (RandomBoxDropWeaponSize <= 0) return;
    // The draw counts each template once, with its first weight, and skips
    // negative weights; the sum must fit the picker's total.
    std::set<const Weapon*> counted;
    // 64 bits wide, so the total can pass the int limit and still be compared: two weights of
    // 2000000000 give 4000000000, which is refused rather than wrapped.
    std::int64_t sum = 0;
    for (const Weapon* weapon : RandomBoxWeapons) {
        // The weight is tested before the insert, so a negative one never enters the set. A
        // template listed twice with weight 30 adds 30, not 60.
        if (weapon->Weight() >= 0 && counted.insert(weapon).second) sum += weapon->Weight();
    }
    if (counted.empty()) {
        FailAt(context, "RandomBoxWeapons", "at least one weapon template with a drop weight of 0 or more");
    }
    if (sum > std::numeric_limits<int>::max()) {
        FailAt(context, "RandomBoxWeapons", "drop weights that add up to no more than 2147483647");
    }
}

// May return null, which callers must take as no hair.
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

// One picker serves all the draws and is not changed by them, so the same template can come up
// more than once. A drop count of 0 gives an empty list.
std::vector<Weapon*> BellanceData::GetRandomBoxWeaponObjects() const {
    const WeightedRandomPicker<const Weapon*> picker = RandomBoxWeaponPicker();
    std::vector<Weapon*> weapons;
    for (int i = 0; i < RandomBoxDropWeaponSize; ++i) weapons.push_back(CloneWeapon(picker.RandomPick()));
    return weapons;
}

WeightedRandomPicker<const Weapon*> BellanceData::RandomBoxWeaponPicker() const {
    WeightedRandomPicker<const Weapon*> picker;
    for (const Weapon* weapon : RandomBoxWeapons) picker.Add(weapon, weapon->Weight());
    return picker;
}

}  // namespace Korvo_Project
