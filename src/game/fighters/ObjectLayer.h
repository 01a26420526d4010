#pragma once

namespace Korvo_Project {

// The physics layers the game tells things apart by, resolved from their
// names once, the first time any of them is read. A name missing from the
// layer table gives -1, which no scene object has.
class ObjectLayer {
public:
    static int Wall() { return Indices().wall; }
    static int StickMan() { return Indices().stickMan; }
    static int Player() { return Indices().player; }
    static int EatCollider() { return Indices().eatCollider; }
    static int Weapon() { return Indices().weapon; }

private:
    struct LayerIndices {
        int wall, stickMan, player, eatCollider, weapon;
    };
    static const LayerIndices& Indices();
};

}  // namespace Korvo_Project
