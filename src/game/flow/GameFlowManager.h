#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/flow/GameStateMachine.h"

namespace Korvo_Project {

// The game scene's entry: brings the best score into memory, builds the
// state machine on its first frame and hands every frame to the current state.
class GameFlowManager final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    const GameStateMachine* StateMachine() const { return _gameStateMachine.get(); }

private:
    std::unique_ptr<GameStateMachine> _gameStateMachine;
};

}  // namespace Korvo_Project
