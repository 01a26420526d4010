#include "game/screens/FadeView.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Korvo_Project {

void FadeView::DescribeFields(engine::Fields<FadeView>& fields) {
    fields.Require("IMG_Fade", &FadeView::IMG_Fade);
}

void FadeView::Init() {
    engine::DontDestroyOnLoad(&GetGameObject());
    IMG_Fade->SetRaycastTarget(false);
}

void FadeView::FadeIn(std::function<void()> doneCallback) { Fade(0.f, 1.f, std::move(doneCallback)); }

void FadeView::FadeOut(std::function<void()> doneCallback) { Fade(1.f, 0.f, std::move(doneCallback)); }

void FadeView::Fade(float fromAlpha, float toAlpha, std::function<void()> doneCallback) {
    IMG_Fade->SetRaycastTarget(true);
    engine::Tweens::Kill(*IMG_Fade);
    IMG_Fade->SetColor(engine::Color::Black().WithAlpha(fromAlpha));
    _fade = engine::Tweens::Alpha(*IMG_Fade, toAlpha, FADE_DURATION)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, done = std::move(doneCallback)] { OnFadeComplete(done); });
}

void FadeView::OnFadeComplete(const std::function<void()>& doneCallback) {
    if (doneCallback) doneCallback();
    // The callback may have started the next fade (a state change runs inside
    // a fade's completion); that fade keeps swallowing taps until it ends.
    if (!IsFading()) IMG_Fade->SetRaycastTarget(false);
}

}  // namespace Korvo_Project
