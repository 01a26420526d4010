#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
class Button;
class RectTransform;
class TextLabel;
}  // namespace engine

namespace Korvo_Project {

// The lobby's screen over the idling arena: a pulsing title, a pulsing
// tap-to-start button, the best score and, under it, a small line when the
// saved data was damaged or cannot be saved.
class LobbyView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<LobbyView>& fields);

    static constexpr float TITLE_PULSE_SCALE = 1.05f;
    static constexpr float TITLE_PULSE_DURATION = 1.1f;
    static constexpr float BUTTON_PULSE_SCALE = 1.05f;
    static constexpr float BUTTON_PULSE_DURATION = 1.f;

    // Every tap calls onTapToStart; the fade it starts swallows the taps after it.
    void Init(std::function<void()> onTapToStart);
    void Release();

private:
    static void StartPulse(engine::Transform& target, float scale, float duration);

    engine::RectTransform* _title = nullptr;
    engine::Button* BTN_TapToStart = nullptr;
    engine::TextLabel* TMP_BestScore = nullptr;
    engine::GameObject* GO_SaveProblem = nullptr;
    engine::TextLabel* TMP_SaveProblem = nullptr;
};

}  // namespace Korvo_Project
