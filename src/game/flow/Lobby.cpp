/*
 * Builds the arena shown behind the start screen, holds the player inside the field while the
 * camera follows, and leaves through a fade. Init must run before Update and Release, which use
 * the objects it creates without a null check. A tap hands the fade to black a callback, and that
 * callback asks for the next state.
 */
#include "game/flow/Lobby.h"

#include "engine/core/GameObject.h"
#include "game/arena/BellanceData.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/fighters/AI.h"
#include "game/fighters/Player.h"
#include "game/flow/StateObjects.h"
#include "game/flow/StateTrace.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/FadeViewManager.h"
#include "game/screens/LobbyView.h"

namespace Korvo_Project {

void Lobby::Init(ChangeStateCallback changeState) {
    TraceStateInit("Lobby");
    _changeState = std::move(changeState);
    FadeViewManager::DoFadeOut(nullptr);
    const BellanceData* data = ObjectUtility::Load<BellanceData>("System/BellanceData");
    engine::Transform* parent = &_ownerMono.GetTransform();

    _camera = ObjectUtility::LoadAndInstantiate<MainCamera>("InGame/MainCamera", parent);
    _camera->Init(*data);
    _camera->SetLobby();

    _field = ObjectUtility::LoadAndInstantiate<Field>("InGame/Field", parent);
    _field->Init();

    _player = ObjectUtility::LoadAndInstantiate<Player>("Character/Player", parent);
    _player->Init(*data, nullptr, nullptr, nullptr, nullptr);
    _player->SetLobby();

    _lobbyView = ObjectUtility::LoadAndInstantiate<LobbyView>("UI/LobbyView", parent);
    _onFadedToBlack = [this] {
        if (_changeState) _changeState(_onChangeState);
    };
    _lobbyView->Init([this] { OnTapToStart(); });

    _ais.clear();
    // The field has to exist by now because it supplies the spawn points. A spawn size of 0 or
    // less adds no bots.
    for (int i = 0; i < data->AISpawnSize; ++i) {
        AI* ai = ObjectUtility::LoadAndInstantiate<AI>("Character/AI", parent);
        ai->Init(*data, "", _field->GetRandomSpawnPoint(), nullptr, nullptr, nullptr);
        ai->SetLobby();
        _ais.push_back(ai);
    }
}

void Lobby::OnTapToStart() { FadeViewManager::DoFadeIn(_onFadedToBlack); }

void Lobby::Update() {
    engine::Transform& player = _player->GetTransform();
    // Clamping comes before the camera update, so the camera follows the corrected position.
    player.SetPosition(_field->ClampInside(player.Position()));
    _camera->OnUpdate(player);
}

void Lobby::Release() {
    ReleaseAndDestroy(_camera);
    ReleaseAndDestroy(_field);
    ReleaseAndDestroy(_player);
    ReleaseAndDestroy(_lobbyView);
    // Taking each pointer by reference nulls its slot, but the list keeps its length until the
    // next Init clears it.
    for (AI*& ai : _ais) ReleaseAndDestroy(ai);
}

}  // namespace Korvo_Project
