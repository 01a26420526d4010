#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/arena/BellanceData.h"
#include "game/demo/FrontButton.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/flow/GameFlowManager.h"
#include "game/foundation/ObjectUtility.h"
#include "game/foundation/Trace.h"
#include "game/screens/InGameView.h"
#include "support/GameFixture.h"

namespace flow_test {

using namespace Korvo_Project;
using Json = nlohmann::json;

// The whole game scene on the manual clock: the real states, content,
// screens and fighters, driven by taps, and watched through the event trace.
class GameSceneFixture : public testing_support::GameFixture, public Trace::Listener {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Screen::Set(540, 960);
        engine::Preferences::SetDirectory(TempDir() / "prefs");
        Trace::SetListener(this);
    }
    void TearDown() override {
        Trace::SetListener(nullptr);
        GameFixture::TearDown();
    }
    void OnTraceLine(std::string_view line) override { events.push_back(Json::parse(line)); }

    // The tuning record every state loads; tests change it before the game starts.
    static BellanceData& Data() { return *ObjectUtility::Load<BellanceData>("System/BellanceData"); }

    void StartGame() {
        flow = engine::GameObject::Create("GameFlowManager");
        flow->AddComponent<GameFlowManager>();
        Step();
    }
    // Taps whatever a finger finds on top once the screen has settled, then
    // runs until the next state begins (its Init has run, no frame after it).
    void TapThrough() {
        RunFor(1.6f);  // the fade and any pop-ins are over
        engine::Button* button = FrontButton();
        ASSERT_NE(button, nullptr);
        engine::Input::QueueTap(ScreenCentreOf(*button));
        const int states = Count("state");
        for (int frame = 0; frame < 120 && Count("state") == states; ++frame) Step();
        ASSERT_EQ(Count("state"), states + 1)
            << "the tap on " << button->GetGameObject().Name() << " led nowhere";
    }
    void EnterMatch() {
        StartGame();
        TapThrough();
        ASSERT_EQ(Last("state")["name"], "InGame");
    }

    template <class T>
    T* Find() const {
        return flow->GetComponentInChildren<T>();
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        flow->GetComponentsInChildren(found, true);
        return found;
    }
    StickMan& PlayerFighter() const { return *Find<Player>()->StickMan(); }
    std::string LeftTime() const { return Find<InGameView>()->LeftTimeLabel().Text(); }
    int Count(const std::string& event) const {
        int count = 0;
        for (const Json& e : events) count += e["ev"] == event;
        return count;
    }
    const Json& Last(const std::string& event) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e) {
            if ((*e)["ev"] == event) return *e;
        }
        throw std::runtime_error("no " + event + " event");
    }
    static void Kill(StickMan& fighter) {
        while (!fighter.IsDaed()) fighter.Hit(nullptr);
    }

    engine::GameObject* flow = nullptr;
    std::vector<Json> events;
};

}  // namespace flow_test
