/*
 * Chooses the direction the autopilot pushes the stick. Direction finds the arena objects when
 * needed, refreshes the goal every few frames through CameraSight and the chosen strategy, and
 * heads there or roams when there is no goal or it is reached. The result is then bent away from
 * walls and turned by a slowly changing error. One frame counter, advanced once per Direction
 * call, times the looks, roams and wobbles.
 */
#include "game/demo/SteeringChoice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/demo/CarefulPlay.h"
#include "game/demo/GreedyPlay.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"

namespace Korvo_Project {
namespace {

// About a human's reaction time.
constexpr std::uint64_t kFramesBetweenLooks = 10;
constexpr std::uint64_t kFramesBetweenWobbles = 30;
constexpr float kMaxWobbleDegrees = 20.f;
constexpr float kWallMargin = 3.f;
// Closer than this, a goal counts as reached.
constexpr float kGoalReached = 0.3f;
constexpr float kRoamReached = 1.5f;
constexpr std::uint64_t kFramesPerRoam = 4 * 60;

engine::Vector2 Floor(const engine::Vector3& v) {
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
    if (!_player || !_field || !_camera) FindArena();
    Player* player = _player.Get();
    // Until the arena is complete there is no push at all; the helpers below rely on this check
    // and use the references untested.
    if (!player || !player->StickMan() || !_field || !_camera) return {0.f, 0.f};
    // The first frame looks at once instead of waiting for the tenth.
    if (_frames % kFramesBetweenLooks == 0 || _frames == 1) Look();
    const engine::Vector2 position = Floor(player->GetTransform().Position());
    engine::Vector2 direction = _goal && glm::length(*_goal - position) > kGoalReached
                                    ? Normalised(*_goal - position)
                                    : Roam(position);
    // At 1.5 from a wall the push is 0.5, doubled to 1, which exactly cancels a heading straight
    // at that wall. The sum is then zero, and the next line roams instead of standing still.
    direction = Normalised(direction + AwayFromWalls(position) * 2.f);
    if (direction == engine::Vector2(0.f, 0.f)) direction = Roam(position);
    return Wobble(direction);
}

engine::GameObject* SteeringChoice::Root(engine::Ref<engine::GameObject>& cached, const char* name) {
    // A failed search leaves the cache empty, so the next call searches again.
    if (!cached) cached = engine::Scene::Active().Find(name);
    return cached.Get();
}

void SteeringChoice::FindArena() {
    engine::GameObject* flow = Root(_flow, "GameFlowManager");
    if (!flow) return;
    _player = flow->GetComponentInChildren<Player>();
    _field = flow->GetComponentInChildren<Field>();
    _camera = flow->GetComponentInChildren<MainCamera>();
    // Found as the match begins: the life bar is full.
    if (_player && _player->StickMan()) _fullLives = _player->StickMan()->LifeCount();
    // A goal from an earlier arena must not be chased here, and a roam limit of 0 makes the next
    // Roam draw a new point.
    _goal.reset();
    _roamUntilFrame = 0;
}

void SteeringChoice::Look() {
    engine::GameObject* flow = Root(_flow, "GameFlowManager");
    if (!flow) return;
    _cameraSight.Look(*_player->StickMan(), _fullLives, *_field, *_camera, *flow,
                      Root(_drops, "Drop Weapons"), _sight);
    _goal = _strategy == AutopilotStrategy::Greedy ? GreedyGoal(_sight) : CarefulGoal(_sight);
}

engine::Vector2 SteeringChoice::Roam(engine::Vector2 position) {
    // A roam point is kept until it is nearly reached or 240 frames have passed, so an unreachable
    // one can't hold the player forever.
    if (_frames >= _roamUntilFrame || glm::length(_roamGoal - position) < kRoamReached) {
        const engine::Vector2 low = _field->MinCorner() + kWallMargin;
        const engine::Vector2 high = _field->MaxCorner() - kWallMargin;
        // Drawn in separate statements, x before z, so that a seeded run gives the same points.
        // The arena must be wider than twice the margin on both axes, or low would pass high.
        const float x = _random.Range(low.x, high.x);
        const float z = _random.Range(low.y, high.y);
        _roamGoal = {x, z};
        _roamUntilFrame = _frames + kFramesPerRoam;
    }
    return Normalised(_roamGoal - position);
}

engine::Vector2 SteeringChoice::AwayFromWalls(engine::Vector2 position) const {
    const engine::Vector2 low = _field->MinCorner();
    const engine::Vector2 high = _field->MaxCorner();
    // Grows from 0 at the margin to 1 at the wall, positive near the low side and negative near
    // the high one. With min 0, a value of 1 gives (0 + 3 - 1) / 3, about 0.67.
    const auto push = [](float value, float min, float max) {
        if (value < min + kWallMargin) return (min + kWallMargin - value) / kWallMargin;
        if (value > max - kWallMargin) return -(value - (max - kWallMargin)) / kWallMargin;
        return 0.f;
    };
    return {push(position.x, low.x, high.x), push(position.y, low.y, high.y)};
}

engine::Vector2 SteeringChoice::Wobble(engine::Vector2 direction) {
    // The angle is held between draws, so the heading drifts to one side for 30 frames instead of
    // shaking every frame.
    if (_frames % kFramesBetweenWobbles == 0) {
        _wobbleDegrees = _random.Range(-kMaxWobbleDegrees, kMaxWobbleDegrees);
    }
    return engine::Rotation::Turn(direction, _wobbleDegrees);
}

}  // namespace Korvo_Project
