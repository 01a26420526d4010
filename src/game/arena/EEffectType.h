#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace Korvo_Project {

// The names are part of the content: they make the effect templates' paths.
enum class EEffectType : std::int32_t {
    Unknown = 0,
    Death = 1,
    Hit = 2,
    CamSizeUp = 3,
};

constexpr std::string_view EffectTypeName(EEffectType type) {
    switch (type) {
        case EEffectType::Death: return "Death";
        case EEffectType::Hit: return "Hit";
        case EEffectType::CamSizeUp: return "CamSizeUp";
        case EEffectType::Unknown: break;
    }
    return "Unknown";
}

// Places one pooled effect of a kind at a world point, sized by a factor.
using SpawnEffect = std::function<void(EEffectType effectType, engine::Vector3 spawnPoint, float correctionScale)>;

}  // namespace Korvo_Project
