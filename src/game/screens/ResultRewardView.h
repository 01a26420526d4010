#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class Fields;
class Button;
class RectTransform;
class UiGroup;
}  // namespace engine

namespace Korvo_Project {

// Shown when the player's fighter dies before the time is up: the title pops
// in, then the tap-to-continue button; a tap fades to black and hands back.
class ResultRewardView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<ResultRewardView>& fields);

    static constexpr float POP_IN_DURATION = 0.5f;

    // doneCallback comes once, after the tap and the fade to black.
    void Show(std::function<void()> doneCallback);

private:
    // Each part that pops in is heard, a step higher than the one before.
    static engine::Tween PopIn(engine::Transform& target, int step);
    void PopInButton(std::function<void()> doneCallback);
    void ConnectButton(std::function<void()> doneCallback);
    void OnTapToContinue(const std::function<void()>& doneCallback);
    void Hide(const std::function<void()>& doneCallback);

    engine::UiGroup* _canvasGroup = nullptr;
    engine::Button* TMP_TapToConinue = nullptr;
    engine::RectTransform* RTF_Title = nullptr;
};

}  // namespace Korvo_Project
