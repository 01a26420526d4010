#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/arena/EEffectType.h"
#include "game/fighters/Wandering.h"

namespace engine {
template <class T>
class Fields;
}

namespace Korvo_Project {

class BellanceData;
class HitFlash;
class StickMan;
class StickManPanel;

// The controller on the root of "Character/AI": a bot that walks forward
// without stopping and now and then turns to a random heading. Whatever it
// meets happens through its fighter's colliders.
class AI final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static void DescribeFields(engine::Fields<AI>& fields);

    Korvo_Project::StickMan* StickMan() const { return _stickMan; }
    StickManPanel* Panel() const { return _panel; }

    // Starts the bot wandering at `spawnPoint`; an empty name is a lobby bot.
    void Init(const BellanceData& data, const std::string& name, engine::Vector3 spawnPoint, Callback onDead,
              Callback onKilled, SpawnEffect spawnHitEffect);
    void Release();
    // Back at `pos` as strong and as big as it died, with full lives.
    void Respawn(const BellanceData& data, engine::Vector3 pos);
    // Harmless weapon and hidden panel; the wandering goes on.
    void SetLobby();

private:
    static constexpr WanderTimings BOT_TIMINGS{1.5f, 0.5f, 2.f};

    void OnHit();
    HitFlash* Flash();
    void OnLevelUp();
    void StartMove();
    engine::Routine Co_ChangeDir();
    engine::Routine Co_Movemnet();

    Korvo_Project::StickMan* _stickMan = nullptr;
    StickManPanel* _panel = nullptr;
    SpawnEffect _spawnHitEffect;
    engine::Ref<HitFlash> _hitFlash;
    engine::RoutineHandle _changeDirCo;
    engine::RoutineHandle _movementCo;
};

}  // namespace Korvo_Project
