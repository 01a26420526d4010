#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/arena/EEffectType.h"
#include "game/fighters/Wandering.h"

namespace engine {
template <class T>
class Fields;
}

namespace Korvo_Project {

class BellanceData;
class StickMan;
class StickManPanel;

// The controller on the root of "Character/Player". In a match the match
// state steers the fighter every frame; in the lobby it wanders by itself.
class Player final : public engine::Component {
public:
    using Callback = std::function<void()>;

    static void DescribeFields(engine::Fields<Player>& fields);

    Korvo_Project::StickMan* StickMan() const { return _stickMan; }
    StickManPanel* Panel() const { return _panel; }
    int KillCount() const { return _killCount; }
    void SetKillCount(int killCount) { _killCount = killCount; }

    // Stands the fighter at the arena's centre with the player's start weapon.
    void Init(const BellanceData& data, Callback onLevelUp, Callback onDead, Callback onKilled,
              SpawnEffect spawnHitEffect);
    void Release();
    // Harmless weapon, hidden panel, wandering like a bot.
    void SetLobby();

private:
    static constexpr WanderTimings LOBBY_TIMINGS{2.f, 0.5f, 1.f};

    void OnHit();
    void OnLevelUp();
    engine::Routine Co_ChangeDir();
    engine::Routine Co_Movemnet();

    Korvo_Project::StickMan* _stickMan = nullptr;
    StickManPanel* _panel = nullptr;
    int _killCount = 0;
    SpawnEffect _spawnHitEffect;
    Callback _onLevelUp;
    engine::RoutineHandle _changeDirCo;
    engine::RoutineHandle _movementCo;
};

}  // namespace Korvo_Project
