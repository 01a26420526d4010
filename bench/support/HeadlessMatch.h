#pragma once

#include <map>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/arena/BellanceData.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/InGame.h"
#include "game/foundation/ObjectUtility.h"

namespace bench {

// A running match of the shipped content, headless, on the match state alone
// as the game scene runs it. The game's types must be registered first.
class HeadlessMatch {
public:
    static constexpr float kFrame = 1.f / 60.f;

    // bots < 0 keeps the shipped bot count; crowds get lives to spare, so that
    // the frame measured is one of a full arena rather than of a dying one.
    HeadlessMatch(int bots, float playTime) {
        engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
        engine::Engine::Get().Reset();
        engine::AssetStore::Clear();
        engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
        engine::EngineSetup::LoadProjectSettings();
        auto* data = Korvo_Project::ObjectUtility::Load<Korvo_Project::BellanceData>("System/BellanceData");
        if (bots >= 0) {
            data->AISpawnSize = bots;
            data->DefaultLifeCount = 1 << 30;
        }
        data->PlayTimeSec = playTime;
        _owner = &engine::GameObject::Create("GameFlowManager")->AddComponent<Owner>();
        std::map<Korvo_Project::EGameState, std::unique_ptr<Korvo_Project::GameState>> states;
        states.emplace(Korvo_Project::EGameState::InGame, std::make_unique<Korvo_Project::InGame>(*_owner));
        _machine.InitWith(std::move(states), Korvo_Project::EGameState::InGame);
    }
    ~HeadlessMatch() { engine::Engine::Get().Reset(); }
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    void Frame() {
        _machine.Update();
        engine::Engine::Get().Frame(kFrame);
    }

private:
    // Runs the match state on a scene object of its own, as the game scene does.
    class Owner : public engine::Component {};

    Owner* _owner = nullptr;
    Korvo_Project::GameStateMachine _machine;
};

}  // namespace bench
