#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Korvo_Project {

class Weapon;

// The match's spare weapons: a weapon its holder lets go of waits here,
// switched off and out of the trigger world, until a box throws one of the
// same template again. A clone builds a whole scene hierarchy, dozens of
// allocations, and a destroyed weapon frees one: too much for a frame in a
// crowd, where a box opens every few seconds and every weapon taken puts
// another one down. Lives on a scene object of its own,
// switched off, which holds the spares; destroying it destroys them.
class WeaponPool final : public engine::Component {
public:
    // Puts `count` more clones of each template on its shelf (a template
    // listed twice counts once), so that as many draws of it clone nothing.
    // They are all cloned under `parent` before any goes on a shelf: that is
    // where they will be handed out to, and its list of children then has
    // room for them all.
    void Reserve(const std::vector<const Weapon*>& origins, int count, engine::Transform& parent);
    // A weapon of origin's template under parent, as a fresh clone placed
    // there (keeping the template's world placement) would be: a spare when
    // there is one, else a new clone. Either way it goes back to this pool
    // when let go. Throws NullArgumentError when origin is null, as cloning
    // nothing does.
    Weapon* Get(const Weapon* origin, engine::Transform& parent);
    // A weapon cloned elsewhere (a fighter's first one) that comes here too
    // when let go.
    void Adopt(Weapon& weapon);
    // Called by the weapon being let go: onto the shelf of its template.
    void Return(Weapon& weapon);

    std::size_t SpareCount(const Weapon& origin) const;

private:
    struct Shelf {
        std::string templatePath;
        // Room for every weapon of the template that would come back here,
        // so that taking one back allocates nothing.
        std::vector<engine::Ref<Weapon>> spares;
        std::size_t owned = 0;
    };

    Shelf& ShelfOf(const std::string& templatePath);
    Weapon* Clone(const Weapon& origin, engine::Transform* parent);
    static void Own(Shelf& shelf);
    void Shelve(Weapon& weapon, Shelf& shelf);

    std::vector<Shelf> _shelves;
};

}  // namespace Korvo_Project
