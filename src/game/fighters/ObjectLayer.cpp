/*
 * Fills a function-local static on first use, so the layer table must already hold these names;
 * later changes to it go unseen.
 */
#include "game/fighters/ObjectLayer.h"

#include "engine/core/Layers.h"

namespace Korvo_Project {

const ObjectLayer::LayerIndices& ObjectLayer::Indices() {
    static const LayerIndices indices{
        engine::Layers::NameToLayer("Wall"),        engine::Layers::NameToLayer("StickMan"),
        engine::Layers::NameToLayer("Player"),      engine::Layers::NameToLayer("EatCollider"),
        engine::Layers::NameToLayer("Weapon"),
    };
    return indices;
}

}  // namespace Korvo_Project
