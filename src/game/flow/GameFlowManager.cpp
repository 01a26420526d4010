/*
 * Loads the saved data in Awake, so it is in memory before Start builds the machine and enters its
 * first state.
 */
#include "game/flow/GameFlowManager.h"

#include "game/foundation/UserDataMaanger.h"

namespace Korvo_Project {

void GameFlowManager::Awake() { UserDataMaanger::Load(); }

void GameFlowManager::Start() {
    _gameStateMachine = std::make_unique<GameStateMachine>();
    _gameStateMachine->Init(*this);
}

void GameFlowManager::Update() {
    if (_gameStateMachine) _gameStateMachine->Update();
}

}  // namespace Korvo_Project
