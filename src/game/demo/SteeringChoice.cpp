#include "game/demo/SteeringChoice.h"

#include <glm/gtx/norm.hpp>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Trig.h"
#include "engine/platform/Random.h"
#include "game/arena/Field.h"
#include "game/arena/Meat.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/Weapon.h"

namespace Korvo_Project {
namespace {

constexpr std::uint64_t kFramesBetweenLooks = 10;
constexpr std::uint64_t kFramesBetweenWobbles = 30;
constexpr float kWallMargin = 3.f;
// A weapon is worth a few more steps than a piece of meat.
constexpr float kWeaponDistanceFactor = 0.7f;

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.z};
}

engine::Vector2 Normalised(engine::Vector2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::Vector2(0.f, 0.f);
}

}  // namespace

engine::Vector2 SteeringChoice::Direction() {
    // Seeded on first use, once a seeded run has seeded the random source.
    if (_frames == 0) _random.Seed(engine::Random::FreshSeed());
    ++_frames;
    if (!_player || !_field) FindArena();
    Player* player = _player.Get();
    if (!player || !player->StickMan()) return {0.f, 0.f};
    const engine::Vector3 position = player->GetTransform().Position();
    if (_frames % kFramesBetweenLooks == 0 || !_target) ChooseTarget(position);
    engine::Vector2 direction =
        _target ? Normalised(Flat(_target->GetTransform().Position() - position)) : _wander;
    direction = Normalised(direction + AwayFromWalls(position) * 2.f);
    if (direction == engine::Vector2(0.f, 0.f)) direction = _wander;
    return Wobble(direction);
}

engine::GameObject* SteeringChoice::Root(engine::Ref<engine::GameObject>& cached, const char* name) {
    if (!cached) cached = engine::Scene::Active().Find(name);
    return cached.Get();
}

void SteeringChoice::FindArena() {
    engine::GameObject* flow = Root(_flow, "GameFlowManager");
    if (!flow) return;
    _player = flow->GetComponentInChildren<Player>();
    _field = flow->GetComponentInChildren<Field>();
}

void SteeringChoice::ChooseTarget(const engine::Vector3& position) {
    _target = {};
    float best = std::numeric_limits<float>::max();
    const auto consider = [&](engine::GameObject& candidate, float factor) {
        const float distance = glm::length(Flat(candidate.GetTransform().Position() - position)) * factor;
        if (distance < best) {
            best = distance;
            _target = &candidate;
        }
    };
    if (engine::GameObject* flow = Root(_flow, "GameFlowManager")) {
        _meats.clear();
        flow->GetComponentsInChildren(_meats);
        for (Meat* meat : _meats) consider(meat->GetGameObject(), 1.f);
    }
    if (engine::GameObject* drops = Root(_drops, "Drop Weapons")) {
        _weapons.clear();
        drops->GetComponentsInChildren(_weapons);
        for (Weapon* weapon : _weapons) {
            if (!weapon->IsEquiped()) consider(weapon->GetGameObject(), kWeaponDistanceFactor);
        }
    }
    if (!_target) {
        const float angle = _random.Range(0.f, 6.2831853f);
        _wander = {engine::Trig::Sin(angle), engine::Trig::Cos(angle)};
    }
}

engine::Vector2 SteeringChoice::AwayFromWalls(const engine::Vector3& position) const {
    const Field* field = _field.Get();
    if (!field) return {0.f, 0.f};
    const engine::Vector2 low = field->MinCorner();
    const engine::Vector2 high = field->MaxCorner();
    const auto push = [](float value, float min, float max) {
        if (value < min + kWallMargin) return (min + kWallMargin - value) / kWallMargin;
        if (value > max - kWallMargin) return -(value - (max - kWallMargin)) / kWallMargin;
        return 0.f;
    };
    return {push(position.x, low.x, high.x), push(position.z, low.y, high.y)};
}

engine::Vector2 SteeringChoice::Wobble(engine::Vector2 direction) {
    if (_frames % kFramesBetweenWobbles == 0) {
        _wobbleDegrees = _random.Range(-20.f, 20.f);
    }
    const float radians = _wobbleDegrees * engine::kDegToRad;
    const float c = engine::Trig::Cos(radians);
    const float s = engine::Trig::Sin(radians);
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
}

}  // namespace Korvo_Project
