#pragma once

#include "game/flow/EGameState.h"

namespace engine {
class Component;
}

namespace Korvo_Project {

// One state of the game scene. The same object serves every visit, so Init
// builds everything afresh and Release tears all of it down again.
class GameState {
public:
    explicit GameState(engine::Component& ownerMono, EGameState onChangeState)
        : _onChangeState(onChangeState), _ownerMono(ownerMono) {}
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // Becomes current; calls changeState(_onChangeState) when finished.
    virtual void Init(ChangeStateCallback changeState) = 0;
    virtual void Release() = 0;
    virtual void Update() = 0;

protected:
    // The state asked for when this one is finished.
    const EGameState _onChangeState;
    // Runs the state's routines and parents everything it builds.
    engine::Component& _ownerMono;
};

}  // namespace Korvo_Project
