#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
template <class T>
class Fields;
class Image;
}  // namespace engine

namespace Korvo_Project {

// The full-screen black overlay every change of screen passes under. While a
// fade runs its image catches every tap, so nothing can be pressed twice
// during a transition.
class FadeView final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<FadeView>& fields);

    static constexpr float FADE_DURATION = 0.9f;

    void Init();
    // Clear to opaque black, then doneCallback.
    void FadeIn(std::function<void()> doneCallback);
    // Opaque black to clear, then doneCallback.
    void FadeOut(std::function<void()> doneCallback);

    bool IsFading() const { return _fade.IsPlaying(); }
    engine::Image& FadeImage() const { return *IMG_Fade; }

private:
    // A new fade cancels the running one: its done callback never comes.
    void Fade(float fromAlpha, float toAlpha, std::function<void()> doneCallback);
    void OnFadeComplete(const std::function<void()>& doneCallback);

    engine::Image* IMG_Fade = nullptr;
    engine::Tween _fade;
};

}  // namespace Korvo_Project
