/*
 * Drives the state machine with two scripted states that write each call they get into a global
 * log, so the tests can compare the exact order of Init, Update and Release. The fixture hands
 * both states to the machine and keeps plain pointers to them, through which a test ends a state
 * or asks for another. Changes happen inside that call, with no Update in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/flow/GameStateMachine.h"
#include "support/EngineFixture.h"

namespace {

using Korvo_Project::EGameState;

std::vector<std::string> g_log;

struct Owner : engine::Component {};

class ScriptedState : public Korvo_Project::GameState {
public:
    ScriptedState(engine::Component& owner, EGameState next, std::string name)
        : GameState(owner, next), _name(std::move(name)) {}
    void Init(Korvo_Project::ChangeStateCallback changeState) override {
        g_log.push_back(_name + ".Init");
        // The callback is stored here, so Finish and Ask may be called only after the machine has
        // entered this state once.
        _changeState = std::move(changeState);
    }
    void Release() override { g_log.push_back(_name + ".Release"); }
    void Update() override { g_log.push_back(_name + ".Update"); }
    // The base class holds the successor given to the constructor: the lobby asks for InGame, the
    // match for Lobby.
    void Finish() { _changeState(_onChangeState); }
    void Ask(EGameState state) { _changeState(state); }

private:
    std::string _name;
    Korvo_Project::ChangeStateCallback _changeState;
};

class GameStateMachineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The log is global and outlives a test. It is cleared before InitWith, because that call
        // already logs "Lobby.Init".
        g_log.clear();
        owner = &engine::GameObject::Create("flow")->AddComponent<Owner>();
        auto lobby = std::make_unique<ScriptedState>(*owner, EGameState::InGame, "Lobby");
        auto match = std::make_unique<ScriptedState>(*owner, EGameState::Lobby, "InGame");
        // The plain pointers are taken before the unique pointers are moved into the map; after
        // that the machine owns the states.
        this->lobby = lobby.get();
        this->match = match.get();
        std::map<EGameState, std::unique_ptr<Korvo_Project::GameState>> states;
        states[EGameState::Lobby] = std::move(lobby);
        states[EGameState::InGame] = std::move(match);
        machine.InitWith(std::move(states), EGameState::Lobby);
    }
    engine::Component* owner = nullptr;
    ScriptedState* lobby = nullptr;
    ScriptedState* match = nullptr;
    Korvo_Project::GameStateMachine machine;
};

TEST_F(GameStateMachineTest, TheFirstStateIsEnteredWithoutReleasingAnything) {
    EXPECT_EQ(g_log, (std::vector<std::string>{"Lobby.Init"}));
    machine.Update();
    EXPECT_EQ(g_log.back(), "Lobby.Update");
}

TEST_F(GameStateMachineTest, AFinishedStateIsReleasedBeforeItsSuccessorIsInitialised) {
    lobby->Finish();
    // This works right after the line above only because finishing the lobby has already run the
    // match's Init and given it its callback.
    match->Finish();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Lobby.Init", "Lobby.Release", "InGame.Init", "InGame.Release",
                                               "Lobby.Init"}));
    EXPECT_EQ(machine.CurrentState(), lobby);  // the same object serves every visit
}

TEST_F(GameStateMachineTest, AnUnknownStateIsIgnoredAndTheCurrentOneAgainIsReentered) {
    lobby->Ask(EGameState::Unknown);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Lobby.Init"}));
    lobby->Ask(EGameState::Lobby);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Lobby.Init", "Lobby.Release", "Lobby.Init"}));
}

}  // namespace
