#include "game/flow/GameStateMachine.h"

#include "game/flow/InGame.h"
#include "game/flow/Lobby.h"

namespace Korvo_Project {

void GameStateMachine::Init(engine::Component& owner) {
    std::map<EGameState, std::unique_ptr<GameState>> states;
    states.emplace(EGameState::Lobby, std::make_unique<Lobby>(owner));
    states.emplace(EGameState::InGame, std::make_unique<InGame>(owner));
    InitWith(std::move(states), EGameState::Lobby);
}

void GameStateMachine::InitWith(std::map<EGameState, std::unique_ptr<GameState>> states, EGameState first) {
    _gameStates = std::move(states);
    ChangeState(first);
}

void GameStateMachine::Update() {
    if (_currentGameState) _currentGameState->Update();
}

void GameStateMachine::ChangeState(EGameState changeStageType) {
    const auto found = _gameStates.find(changeStageType);
    if (found == _gameStates.end()) return;
    // The old state's Release finishes before the new state's Init begins,
    // and the new state is already current while its Init runs.
    if (_currentGameState) _currentGameState->Release();
    _currentGameState = found->second.get();
    _currentGameState->Init([this](EGameState next) { ChangeState(next); });
}

}  // namespace Korvo_Project
