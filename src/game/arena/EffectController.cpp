/*
 * Keeps one pool of effects per kind and places an effect from it on request. Init must build the
 * pools first; before that, and after Release, a spawn request does nothing. Pools and template
 * paths both come from the POOLS table, so a kind without a row there is never shown.
 */
#include "game/arena/EffectController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/foundation/MathUtility.h"

namespace Korvo_Project {
namespace {

struct PoolSize {
    EEffectType type;
    int count;
};
// The hit pool is the largest: every hit of every fighter shows one. Sizes
// are for the shipped crowd and grow in proportion with a larger one.
constexpr PoolSize POOLS[] = {{EEffectType::Death, 10}, {EEffectType::Hit, 50}, {EEffectType::CamSizeUp, 2}};

// A hit gets a random height between 0.5 and its scale, so hits on one spot do not all overlap;
// other kinds have a fixed height.
float EffectHeight(EEffectType type, float correctionScale) {
    switch (type) {
        case EEffectType::Death: return 1.f;
        case EEffectType::Hit: return MathUtility::GetRandomRange(0.5f, correctionScale);
        default: return 0.f;
    }
}

std::string TemplatePath(EEffectType type) {
    return fmt::format("InGame/{0}{1}", EffectTypeName(type), "Effect");
}

}  // namespace

void EffectController::Init(engine::Component& ownerMono, int fighterCount) {
    _effectPools.clear();
    // Rounds up to whole crowds, with at least one: a single fighter over SHIPPED_FIGHTERS gives
    // 2, and the hit pool grows from 50 to 100.
    const int crowds = std::max(1, (fighterCount + SHIPPED_FIGHTERS - 1) / SHIPPED_FIGHTERS);
    for (const PoolSize& pool : POOLS) {
        const std::string path = TemplatePath(pool.type);
        _effectPools[pool.type] =
            std::make_unique<ObjectPool<Effect>>(pool.count * crowds, path, &ownerMono.GetTransform());
    }
}

// Needs no Init, so content can be checked before any pool exists.
std::vector<std::string> EffectController::TemplatePaths() {
    std::vector<std::string> paths;
    for (const PoolSize& pool : POOLS) paths.push_back(TemplatePath(pool.type));
    return paths;
}

void EffectController::Release() {
    for (auto& [type, pool] : _effectPools) pool->Release();
    _effectPools.clear();
}

std::size_t EffectController::PooledCount() const {
    std::size_t count = 0;
    for (const auto& [type, pool] : _effectPools) count += pool->CreatedCount();
    return count;
}

// The point's own y is dropped in favour of the kind's height.
void EffectController::SpawnEffect(EEffectType effectType, engine::Vector3 spawnPoint, float correctionScale) {
    const auto pool = _effectPools.find(effectType);
    if (pool == _effectPools.end()) return;
    const float y = EffectHeight(effectType, correctionScale);
    Effect* effect = pool->second->Get();
    engine::Transform& transform = effect->GetTransform();
    transform.SetPosition({spawnPoint.x, y, spawnPoint.z});
    transform.SetLocalScale(engine::Vector3(correctionScale));
}

// The callback holds a bare this, so the controller must outlive it.
Korvo_Project::SpawnEffect EffectController::AsCallback() {
    return [this](EEffectType type, engine::Vector3 point, float scale) { SpawnEffect(type, point, scale); };
}

}  // namespace Korvo_Project
