#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
template <class T>
class Fields;
class Button;
class Image;
class RectTransform;
class Sprite;
class TextLabel;
}  // namespace engine

namespace Korvo_Project {

// The lobby's screen over the idling arena: a pulsing title, a pulsing
// tap-to-start button, the best score with, under it, a small line when the
// saved data was damaged or cannot be saved, and the sound switch in the
// corner, whose icon follows the mute however it was flipped (the M key too).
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
    void Update() override;

private:
    static void StartPulse(engine::Transform& target, float scale, float duration);
    void ShowSoundSwitch();

    engine::RectTransform* _title = nullptr;
    engine::Button* BTN_TapToStart = nullptr;
    engine::TextLabel* TMP_BestScore = nullptr;
    engine::GameObject* GO_SaveProblem = nullptr;
    engine::TextLabel* TMP_SaveProblem = nullptr;
    engine::Button* BTN_Sound = nullptr;
    engine::Image* IMG_Sound = nullptr;
    const engine::Sprite* _soundOnSprite = nullptr;
    const engine::Sprite* _soundOffSprite = nullptr;
    std::optional<bool> _shownMuted;
};

}  // namespace Korvo_Project
