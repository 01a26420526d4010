#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Fields;
class Button;
}  // namespace engine

namespace Korvo_Project {

// Scene 0: a pulsing start button over the title while the screen fades in;
// a tap fades to black and opens the game scene.
class LoadingView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<LoadingView>& fields);

    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_DURATION = 0.7f;
    static constexpr int GAME_SCENE_INDEX = 1;

    // Scene 0's builder: the screen from its template "UI/LoadingView".
    static void BuildScene();

    void Awake() override;
    void Start() override;

private:
    void StartButtonPulse();
    // The button only listens once the screen is clear.
    void ConnectStartButton();
    void OnTapStart();
    static void LoadGameScene();

    engine::Button* BTN_Start = nullptr;
};

}  // namespace Korvo_Project
