/*
 * Runs a match from Init to Release with a frame update and two routines, one counting down and
 * one ranking. Running out of time or the player's death records the best score and hides the
 * match view, whose callback then shows a result screen. That screen's callback reaches
 * LeaveMatch, which asks the state machine for the lobby, and the machine answers by calling
 * Release. The list _stickMans is shared: Init fills it, each ranking reorders it in place, and
 * the match sample and the ranking screen read it in that order.
 */
#include "game/flow/InGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/arena/BellanceData.h"
#include "game/arena/EffectController.h"
#include "game/arena/Field.h"
#include "game/arena/ItemController.h"
#include "game/arena/MainCamera.h"
#include "game/arena/MeatController.h"
#include "game/bots/AIController.h"
#include "game/fighters/AI.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/FighterTrace.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/WeaponPool.h"
#include "game/flow/MatchSample.h"
#include "game/flow/StateObjects.h"
#include "game/flow/StateTrace.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/Trace.h"
#include "game/foundation/UserDataMaanger.h"
#include "game/screens/FadeViewManager.h"
#include "game/screens/InGameView.h"
#include "game/screens/ResultRankView.h"
#include "game/screens/ResultRewardView.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

InGame::InGame(engine::Component& ownerMono) : GameState(ownerMono, EGameState::Lobby) {}

// Defined here, where the controllers are complete types, because the unique_ptr members need that
// to delete them.
InGame::~InGame() = default;

void InGame::Init(ChangeStateCallback changeState) {
    ++s_running;
    TraceStateInit("InGame");
    Trace::BeginMatch();
    _machineChangeState = std::move(changeState);
    FadeViewManager::DoFadeOut(nullptr);
    _changeState = [this] { LeaveMatch(); };
    const BellanceData* data = ObjectUtility::Load<BellanceData>("System/BellanceData");
    if (Trace::Enabled("match_start")) {
        Trace::Event("match_start").Add("play_time", data->PlayTimeSec).Add("bots", data->AISpawnSize);
    }
    // The order matters from here on: the fighters' callbacks use the arena's controllers, both
    // routines write to the match view, and the ranking needs the list of fighters filled.
    BuildArena(*data);
    TraceArena();
    BuildFighters(*data);
    ShowInGameView();
    StartCountDown(data->PlayTimeSec);
    // This object serves every match, so the last match's fighters are dropped before the new ones
    // go in.
    _stickMans.clear();
    // The player goes in first, and as the ranking keeps ties in order, it starts ahead of every
    // bot of its own level.
    _stickMans.push_back(_player->StickMan());
    for (AI* ai : _aiController->AIPool()) _stickMans.push_back(ai->StickMan());
    AdoptFirstWeapons();
    _sortRankCo = _ownerMono.StartRoutine(Co_StartSortRank());
}

void InGame::BuildArena(const BellanceData& data) {
    engine::Transform* parent = &_ownerMono.GetTransform();
    _camera = ObjectUtility::LoadAndInstantiate<MainCamera>("InGame/MainCamera", parent);
    _camera->Init(data);
    _field = ObjectUtility::LoadAndInstantiate<Field>("InGame/Field", parent);
    _field->Init();
    _meatController = std::make_unique<MeatController>();
    _meatController->Init(data, _ownerMono, [this] { return _field->GetRandomSpawnPoint_2(); });
    _effectController = std::make_unique<EffectController>();
    // One more than the bots, for the player: 20 bots give 21.
    _effectController->Init(_ownerMono, data.AISpawnSize + 1);
    _itemController = std::make_unique<ItemController>();
    _itemController->Init(data, _ownerMono, [this] { return _field->GetRandomSpawnPoint_2(); });
    // Comes last because it asks the effect controller, built above, how many pieces it pools.
    ReserveRoutines(data);
}

void InGame::ReserveRoutines(const BellanceData& data) const {
    // A fighter walks with two routines and may be losing control with a
    // third; every pooled piece waits with one while it is out. A crowd's
    // count wavers around its level, and a list that grows at a new high
    // would do so in a steady frame.
    constexpr std::size_t kRoutinesPerFighter = 3;
    // A negative bot count is taken as 0, so the player is still counted. With 20 bots there are
    // 21 fighters, which makes 63 routines before the pieces are added.
    const auto fighters = static_cast<std::size_t>(std::max(data.AISpawnSize, 0) + 1);
    const std::size_t pieces =
        _effectController->PooledCount() + MeatController::POOL_SIZE + ItemController::POOL_SIZE;
    engine::RoutineScheduler::Get().Reserve(kRoutinesPerFighter * fighters + pieces);
}

void InGame::BuildFighters(const BellanceData& data) {
    engine::Transform* parent = &_ownerMono.GetTransform();
    _player = ObjectUtility::LoadAndInstantiate<Player>("Character/Player", parent);
    _player->Init(data, [this] { OnPlayerLevelUp(); }, [this] { OnPlayerDead(); }, [this] { OnPlayerKill(); },
                  _effectController->AsCallback());
    CollisionManager::Instance().RegistAllStickManCollider(*_player->StickMan());
    _aiController = std::make_unique<AIController>();
    // The bots' death callback keeps this plain pointer, so the meat controller has to outlive the
    // bots' controller. Release takes them down in that order.
    MeatController* meat = _meatController.get();
    _aiController->Init(
        data, _ownerMono, [this] { return _field->GetRandomSpawnPoint(); },
        [meat](engine::Component& owner, engine::Transform& transform) { meat->OnDeadSpawnMeat(owner, transform); },
        _effectController->AsCallback());
}

// Walks _stickMans, so Init calls it only once the list is filled. A fighter with empty hands is
// passed over.
void InGame::AdoptFirstWeapons() {
    // A fighter taking a box's weapon lets go of its first one: it waits in
    // the pool for a box to throw it again instead of being destroyed.
    WeaponPool* pool = _itemController->Weapons();
    for (StickMan* fighter : _stickMans) {
        if (Weapon* held = fighter->CurEquipWeapon()) pool->Adopt(*held);
    }
}

// Turns the player, moves it, then pulls it back inside the field before the camera follows, so
// the camera is given the clamped position and not one past the edge. The state machine calls this
// until Release, so it also runs behind the result screens and needs the player, the camera and
// the match view to last that long.
void InGame::Update() {
    _player->StickMan()->SetRotation(_inGameView->StickDir());
    _player->StickMan()->SetPosition();
    engine::Transform& player = _player->GetTransform();
    player.SetPosition(_field->ClampInside(player.Position()));
    _camera->OnUpdate(_player->GetTransform());
    UpdatePanelCrowd();
    if (engine::Input::GetKeyDown(engine::KeyCode::T)) _itemController->DropTank(*_player);
}

void InGame::UpdatePanelCrowd() {
    _crowd.clear();
    // Only panels drawn last frame take part: the crowd rules sort what they
    // are given, and a big crowd is mostly off screen. Without a window none
    // is, and the bots are not even looked at.
    if (engine::UiSystem::Get().PlacedCanvases() > 0) {
        for (AI* ai : _aiController->AIPool()) {
            if (ai->Panel()->IsPlaced()) _crowd.push_back({ai->Panel(), ai->GetTransform().Position()});
        }
    }
    // Called even when the crowd is empty, since the player's own panel is passed apart from the
    // bots'.
    _panelCrowd.Update(*_player->Panel(), _player->GetTransform().Position(), _crowd,
                       _camera->GetCamera()->OrthographicSize(), engine::Time::DeltaTime());
}

void InGame::StartCountDown(float gameTime) {
    // Set before the routine starts, because its loop tests this value first. A time of 0 or less
    // skips the loop and goes straight to the time-out.
    _leftTime = gameTime;
    _countDownCo = _ownerMono.StartRoutine(Co_CountDown());
}

engine::Routine InGame::Co_CountDown() {
    while (_leftTime > 0.f) {
        // Written before the frame's time is taken off: the first value shown
        // is the whole match, and 0 is never written.
        _inGameView->SetLeftTime(_leftTime);
        const float before = _leftTime;
        // The last step usually lands below zero: with 0.004 left and a frame of 0.016 it gives
        // -0.012. The loop then waits one more frame, ends, and OnTimeOut sets the value to 0.
        _leftTime -= engine::Time::DeltaTime();
        // Gets the time on both sides of the step, so a mark between them can be noticed though no
        // frame lands on it: 10.01 and 9.99 lie around 10.
        GameSound::ClockPassed(before, _leftTime);
        co_await engine::WaitForNextFrame();
    }
    OnTimeOut();
}

// Reached from the end of the countdown routine itself, so there is no countdown left to stop
// here.
void InGame::OnTimeOut() {
    _leftTime = 0.f;
    if (Trace::Enabled("timeout")) Trace::Event("timeout");
    GameSound::TimeOut();
    SetPause(true);
    _meatController->StopSpawnMeat(_ownerMono);
    _itemController->StopSpawnItem(_ownerMono);
    // Stopping the ranking freezes the order of _stickMans, which the ranking screen is given once
    // the match view has hidden.
    _ownerMono.StopRoutine(_sortRankCo);
    _sortRankCo = {};
    RecordBestScore();
    _inGameView->Hide([this] { ShowRankView(); });
}

void InGame::StopCountDown() {
    _ownerMono.StopRoutine(_countDownCo);
    _countDownCo = {};
}

// Has no end of its own: it runs until its handle is stopped, by the time-out or by Release. After
// the player's death the ranking goes on and only the samples cease.
engine::Routine InGame::Co_StartSortRank() {
    for (;;) {
        RankFighters();
        const StickMan& player = *_player->StickMan();
        if (!player.IsDaed()) TraceMatchSample(player, _stickMans, *_camera, _ownerMono.GetGameObject());
        co_await engine::WaitForSeconds(1.f);
    }
}

void InGame::RankFighters() {
    // Stable: equal levels keep the order of the last ranking, so a fighter
    // passes another only with a strictly higher level. Levels move little
    // in a second, so the last ranking is nearly in order: an insertion pass
    // in place is quick and, unlike a merge sort, needs no buffer.
    for (std::size_t i = 1; i < _stickMans.size(); ++i) {
        StickMan* moving = _stickMans[i];
        std::size_t j = i;
        // Shifts lower levels one place back until a level at least as high is met. Levels 3, 5,
        // 5, 2 become 5, 3, 5, 2 and then 5, 5, 3, 2, with the two fives still in their first
        // order.
        for (; j > 0 && _stickMans[j - 1]->Level() < moving->Level(); --j) _stickMans[j] = _stickMans[j - 1];
        _stickMans[j] = moving;
    }
    // Ranks start at 1 for the leader and are all different, even between equal levels.
    for (std::size_t i = 0; i < _stickMans.size(); ++i) _stickMans[i]->SetRank(static_cast<int>(i) + 1);
    _inGameView->SetRankCardPanel(_stickMans);
    if (Trace::Enabled("rank")) {
        std::vector<std::string> order;
        order.reserve(_stickMans.size());
        for (const StickMan* fighter : _stickMans) order.push_back(fighter->GetGameObject().Name());
        Trace::Event("rank").AddNames("order", order);
    }
}

// The pause is never lifted for these fighters: the next match builds its own.
void InGame::SetPause(bool isPause) {
    _player->StickMan()->SetPause(isPause);
    _aiController->SetPause(isPause);
}

void InGame::OnPlayerLevelUp() {
    GameSound::LevelUp();
    const int level = _player->StickMan()->Level();
    // The callback keeps its own copy of the level, so the trace names the level that asked for
    // this zoom, while the player's position and size are read when the callback runs.
    _camera->ChangeSize(level, [this, level] {
        if (Trace::Enabled("zoom")) Trace::Event("zoom").Add("level", level);
        GameSound::CameraZoom();
        const engine::Transform& player = _player->GetTransform();
        _effectController->SpawnEffect(EEffectType::CamSizeUp, player.Position(), player.LossyScale().x * 1.5f);
    });
}

void InGame::OnPlayerKill() {
    engine::Haptics::Play(engine::HapticPreset::Light);
    GameSound::Kill();
    _player->SetKillCount(_player->KillCount() + 1);
    _inGameView->SetKillText(_player->KillCount());
    if (Trace::Enabled("kill")) Trace::Event("kill").Add("count", _player->KillCount());
}

void InGame::OnPlayerDead() {
    TraceDeath(*_player->StickMan());
    if (Trace::Enabled("player_dead")) Trace::Event("player_dead");
    engine::Haptics::Play(engine::HapticPreset::Medium);
    // Stopped first, so that the time cannot run out behind the reward screen and bring up the
    // ranking screen as well. The fighters are not paused here, unlike at a time-out.
    StopCountDown();
    RecordBestScore();
    const engine::Transform& player = _player->GetTransform();
    _effectController->SpawnEffect(EEffectType::Death, player.Position(), player.LocalScale().x * 3.f);
    // Only drops the meat: the player object itself stays until Release, because Update, the
    // ranking and TraceResult still read it.
    _meatController->OnDeadSpawnMeat(_ownerMono, _player->GetTransform());
    _inGameView->Hide([this] { ShowRewardView(); });
}

void InGame::ShowInGameView() {
    _inGameView = ObjectUtility::LoadAndInstantiate<InGameView>("UI/InGameView", &_ownerMono.GetTransform());
    _inGameView->SetKillText(0);
}

void InGame::ShowRankView() {
    _rankView = ObjectUtility::LoadAndInstantiate<ResultRankView>("UI/ResultRankView", &_ownerMono.GetTransform());
    _rankView->Show(_changeState, *_player, _stickMans);
    TraceResult("rank");
}

void InGame::ShowRewardView() {
    _rewardView =
        ObjectUtility::LoadAndInstantiate<ResultRewardView>("UI/ResultRewardView", &_ownerMono.GetTransform());
    _rewardView->Show(_changeState);
    TraceResult("reward");
}

void InGame::TraceArena() const {
    if (!Trace::Enabled("arena")) return;
    const engine::Vector2 low = _field->MinCorner();
    const engine::Vector2 high = _field->MaxCorner();
    // The corners are points on the floor, so their y is the world's z.
    Trace::Event("arena").Add("min_x", low.x).Add("min_z", low.y).Add("max_x", high.x).Add("max_z", high.y);
}

void InGame::TraceResult(const char* screen) const {
    if (!Trace::Enabled("result")) return;
    const StickMan& fighter = *_player->StickMan();
    Trace::Event("result")
        .Add("screen", screen)
        .Add("level", fighter.Level())
        .Add("kills", _player->KillCount())
        .Add("rank", fighter.Rank());
}

// At the end of the match rather than when the player leaves its result
// screen: a player who closes the game on that screen keeps the score.
void InGame::RecordBestScore() {
    const int level = _player->StickMan()->Level();
    const int before = UserDataMaanger::BestScore();
    // The score is the player's level, and only a higher one is written: with a best of 12,
    // reaching 12 again saves nothing and the trace shows 12 before and after.
    if (level > before) {
        UserDataMaanger::SetBestScore(level);
        UserDataMaanger::Save();
    }
    if (Trace::Enabled("best_score")) {
        Trace::Event("best_score").Add("before", before).Add("after", UserDataMaanger::BestScore());
    }
}

void InGame::LeaveMatch() {
    // The machine calls Release on this object inside this call, so the camera, the field and the
    // player are gone when it returns. Nothing that uses the match may follow it.
    if (_machineChangeState) _machineChangeState(_onChangeState);
}

void InGame::Release() {
    --s_running;
    StopCountDown();
    ReleaseAndDestroy(_camera);
    ReleaseAndDestroy(_field);
    ReleaseAndDestroy(_player);
    // Goes before the meat and effect controllers, whose callbacks the bots hold.
    _aiController->Release(_ownerMono);
    _aiController.reset();
    _meatController->Release(_ownerMono);
    _meatController.reset();
    _effectController->Release();
    _effectController.reset();
    _itemController->Release(_ownerMono);
    _itemController.reset();
    CollisionManager::Instance().ClearAllStickManCollider();
    DestroyIfShown(_inGameView);
    // A result screen that was not shown is still null and is passed over.
    DestroyIfShown(_rankView);
    DestroyIfShown(_rewardView);
    // Already empty after a time-out. After a death the ranking has been running until now.
    if (_sortRankCo) _ownerMono.StopRoutine(_sortRankCo);
    _sortRankCo = {};
    Trace::EndMatch();
}

}  // namespace Korvo_Project
