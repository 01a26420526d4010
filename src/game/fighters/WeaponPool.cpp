/*
 * Sorts weapons onto shelves by their template's path and reuses them instead of cloning. Clones
 * made here and weapons adopted from elsewhere are told to return to this pool and are counted on
 * their shelf, which makes room for them at that moment. Letting go of a weapon puts it back on
 * its shelf, and Get takes the last one shelved first, or clones when none is left.
 */
#include "game/fighters/WeaponPool.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReserveAtLeast.h"
#include "game/fighters/Weapon.h"
#include "game/foundation/ObjectUtility.h"

namespace Korvo_Project {

void WeaponPool::Reserve(const std::vector<const Weapon*>& origins, int count, engine::Transform& parent) {
    std::vector<const Weapon*> distinct;
    for (const Weapon* origin : origins) {
        if (origin && std::find(distinct.begin(), distinct.end(), origin) == distinct.end())
            distinct.push_back(origin);
    }
    std::vector<Weapon*> clones;
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    clones.reserve(distinct.size() * static_cast<std::size_t>(std::max(count, 0)));
    for (const Weapon* origin : distinct) {
        for (int i = 0; i < count; ++i) clones.push_back(Clone(*origin, &parent));
    }
    for (Weapon* weapon : clones) Shelve(*weapon, ShelfOf(weapon->GetGameObject().TemplatePath()));
}

Weapon* WeaponPool::Get(const Weapon* origin, engine::Transform& parent) {
    if (!origin) throw engine::NullArgumentError("WeaponPool::Get was given no weapon template");
    Shelf& shelf = ShelfOf(origin->GetGameObject().TemplatePath());
    Weapon* weapon = nullptr;
    // Runs until a living spare turns up or the shelf is empty: with a destroyed spare on top of a
    // living one, two turns pop both and the living one is used.
    while (!weapon && !shelf.spares.empty()) {
        // A spare destroyed by someone else is simply gone.
        weapon = shelf.spares.back().Get();
        shelf.spares.pop_back();
    }
    if (weapon) {
        weapon->Unshelve();
    } else {
        // As a box always did: cloned at the root, then moved under parent.
        weapon = Clone(*origin, nullptr);
    }
    weapon->GetTransform().SetParent(&parent, true);
    return weapon;
}

void WeaponPool::Adopt(Weapon& weapon) {
    weapon.ReturnTo(this);
    Own(ShelfOf(weapon.GetGameObject().TemplatePath()));
}

// Runs as the weapon joins the pool, before it can come back, because Shelve relies on the room
// made here.
void WeaponPool::Own(Shelf& shelf) {
    ++shelf.owned;
    engine::ReserveAtLeast(shelf.spares, shelf.owned);
}

void WeaponPool::Return(Weapon& weapon) {
    Shelve(weapon, ShelfOf(weapon.GetGameObject().TemplatePath()));
}

std::size_t WeaponPool::SpareCount(const Weapon& origin) const {
    for (const Shelf& shelf : _shelves) {
        if (shelf.templatePath == origin.GetGameObject().TemplatePath()) return shelf.spares.size();
    }
    return 0;
}

WeaponPool::Shelf& WeaponPool::ShelfOf(const std::string& templatePath) {
    // A handful of templates: a walk beats any table.
    for (Shelf& shelf : _shelves) {
        if (shelf.templatePath == templatePath) return shelf;
    }
    // Growing the vector can move every shelf, so a reference from an earlier call must not be
    // kept across one that may add a template.
    return _shelves.emplace_back(Shelf{templatePath, {}, 0});
}

Weapon* WeaponPool::Clone(const Weapon& origin, engine::Transform* parent) {
    Weapon* weapon = ObjectUtility::Instantiate(&origin, parent);
    weapon->Init();
    Adopt(*weapon);
    return weapon;
}

void WeaponPool::Shelve(Weapon& weapon, Shelf& shelf) {
    // Under this switched-off object the weapon is switched off too.
    weapon.GetTransform().SetParent(&GetTransform(), false);
    weapon.Shelve();
    shelf.spares.emplace_back(&weapon);
}

}  // namespace Korvo_Project
