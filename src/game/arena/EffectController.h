#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/EEffectType.h"
#include "game/arena/Effect.h"
#include "game/foundation/ObjectPool.h"

namespace Korvo_Project {

// One pool of effects per kind, for the length of a match.
class EffectController {
public:
    // Pools are sized for `fighterCount` fighters: hits grow with the crowd,
    // and a pool that grows mid-match clones in the middle of a frame.
    void Init(engine::Component& ownerMono, int fighterCount = SHIPPED_FIGHTERS);
    void Release();
    // Effects made so far, out or waiting in their pools.
    std::size_t PooledCount() const;
    void SpawnEffect(EEffectType effectType, engine::Vector3 spawnPoint, float correctionScale);

    // The callback form handed to the fighters and the bot population.
    Korvo_Project::SpawnEffect AsCallback();

    // The effect templates the pools are made from ("InGame/HitEffect", ...).
    static std::vector<std::string> TemplatePaths();

    // The fighters the pool sizes below are made for: the player and 15 bots.
    static constexpr int SHIPPED_FIGHTERS = 16;

private:
    std::map<EEffectType, std::unique_ptr<ObjectPool<Effect>>> _effectPools;
};

}  // namespace Korvo_Project
