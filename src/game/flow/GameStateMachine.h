#pragma once

#include <map>
#include <memory>

#include "game/flow/GameState.h"

namespace engine {
class Component;
}

namespace Korvo_Project {

// Holds the lobby and the match and moves between them when the current
// state asks through the callback it got in Init.
class GameStateMachine {
public:
    // Registers the lobby and the match, run on `owner`, and enters the lobby.
    void Init(engine::Component& owner);
    // Registers the states and enters the first one.
    void InitWith(std::map<EGameState, std::unique_ptr<GameState>> states, EGameState first);
    void Update();

    GameState* CurrentState() const { return _currentGameState; }

private:
    void ChangeState(EGameState changeStageType);

    std::map<EGameState, std::unique_ptr<GameState>> _gameStates;
    GameState* _currentGameState = nullptr;
};

}  // namespace Korvo_Project
