#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Routine.h"
#include "game/fighters/StickManPanelCrowd.h"
#include "game/flow/GameState.h"

namespace Korvo_Project {

class AIController;
class BellanceData;
class EffectController;
class Field;
class InGameView;
class ItemController;
class MainCamera;
class MeatController;
class Player;
class ResultRankView;
class ResultRewardView;
class StickMan;

// One timed match: builds the arena and every match controller, steers the
// player from the joystick, counts down, ranks the fighters once a second
// and ends in the ranking screen (time-out) or the reward screen (death),
// raising the best score as it ends.
class InGame final : public GameState {
public:
    // A match is on: from its Init to its Release, result screens included.
    static bool InMatch() { return s_running > 0; }

    explicit InGame(engine::Component& ownerMono);
    ~InGame() override;

    void Init(ChangeStateCallback changeState) override;
    void Release() override;
    void Update() override;

private:
    static inline int s_running = 0;

    void UpdatePanelCrowd();
    void BuildArena(const BellanceData& data);
    void ReserveRoutines(const BellanceData& data) const;
    void BuildFighters(const BellanceData& data);
    void AdoptFirstWeapons();
    void StartCountDown(float gameTime);
    void StopCountDown();
    void OnTimeOut();
    void SetPause(bool isPause);
    void OnPlayerLevelUp();
    void OnPlayerKill();
    void OnPlayerDead();
    void ShowInGameView();
    void ShowRankView();
    void ShowRewardView();
    void RecordBestScore();
    void LeaveMatch();
    void RankFighters();
    void TraceArena() const;
    void TraceResult(const char* screen) const;
    engine::Routine Co_CountDown();
    engine::Routine Co_StartSortRank();

    ChangeStateCallback _machineChangeState;
    InGameView* _inGameView = nullptr;
    ResultRankView* _rankView = nullptr;
    ResultRewardView* _rewardView = nullptr;
    MainCamera* _camera = nullptr;
    Field* _field = nullptr;
    Player* _player = nullptr;
    std::unique_ptr<AIController> _aiController;
    std::unique_ptr<MeatController> _meatController;
    std::unique_ptr<EffectController> _effectController;
    std::unique_ptr<ItemController> _itemController;
    float _leftTime = 0.f;
    std::vector<StickMan*> _stickMans;
    StickManPanelCrowd _panelCrowd;
    std::vector<StickManPanelCrowd::Member> _crowd;  // kept to spare a list a frame
    engine::RoutineHandle _countDownCo;
    engine::RoutineHandle _sortRankCo;
    std::function<void()> _changeState;
};

}  // namespace Korvo_Project
