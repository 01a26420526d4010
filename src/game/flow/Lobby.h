#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

namespace Korvo_Project {

class AI;
class Field;
class LobbyView;
class MainCamera;
class Player;

// The living arena behind the tap-to-start screen: the player and the bots
// wander on their own and nothing can be hit, eaten or picked up.
class Lobby final : public GameState {
public:
    explicit Lobby(engine::Component& ownerMono) : GameState(ownerMono, EGameState::InGame) {}

    void Init(ChangeStateCallback changeState) override;
    void Release() override;
    void Update() override;

private:
    void OnTapToStart();
    void SpawnBots(int count);

    ChangeStateCallback _changeState;
    std::function<void()> _onFadedToBlack;
    MainCamera* _camera = nullptr;
    Field* _field = nullptr;
    Player* _player = nullptr;
    std::vector<AI*> _ais;
    LobbyView* _lobbyView = nullptr;
};

}  // namespace Korvo_Project
