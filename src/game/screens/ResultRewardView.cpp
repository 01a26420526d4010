/*
 * Show hides the title and the button, then pops them in one after the other, each pop starting
 * the next step when it completes. The button gets its listener after the second pop. A tap asks
 * the shared overlay for a fade, and Hide then runs the callback that was passed along from Show.
 */
#include "game/screens/ResultRewardView.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/screens/FadeViewManager.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void ResultRewardView::DescribeFields(engine::Fields<ResultRewardView>& fields) {
    fields.Require("_canvasGroup", &ResultRewardView::_canvasGroup)
        .Require("TMP_TapToConinue", &ResultRewardView::TMP_TapToConinue)
        .Require("RTF_Title", &ResultRewardView::RTF_Title);
}

void ResultRewardView::Show(std::function<void()> doneCallback) {
    // Both parts start at zero because PopIn only sets the end scale of 1.
    TMP_TapToConinue->GetTransform().SetLocalScale(engine::Vector3(0.f));
    RTF_Title->GetTransform().SetLocalScale(engine::Vector3(0.f));
    // Two pops of 0.5 seconds in turn mean that taps count from about one second after Show.
    PopIn(RTF_Title->GetTransform(), 0).OnComplete([this, done = std::move(doneCallback)] { PopInButton(done); });
}

engine::Tween ResultRewardView::PopIn(engine::Transform& target, int step) {
    GameSound::PopIn(step);
    return engine::Tweens::Scale(target, 1.f, POP_IN_DURATION).SetEase(engine::Ease::OutBack);
}

void ResultRewardView::PopInButton(std::function<void()> doneCallback) {
    PopIn(TMP_TapToConinue->GetTransform(), 1).OnComplete([this, done = std::move(doneCallback)] {
        ConnectButton(done);
    });
}

void ResultRewardView::ConnectButton(std::function<void()> doneCallback) {
    TMP_TapToConinue->AddListener([this, done = std::move(doneCallback)] { OnTapToContinue(done); });
}

void ResultRewardView::OnTapToContinue(const std::function<void()>& doneCallback) {
    // The overlay outlives this screen; the match may have been left meanwhile.
    FadeViewManager::DoFadeIn([view = engine::Ref<ResultRewardView>(this), done = doneCallback] {
        // Without a living view neither Hide nor the callback runs.
        if (view) view->Hide(done);
    });
}

void ResultRewardView::Hide(const std::function<void()>& doneCallback) {
    _canvasGroup->SetAlpha(0.f);
    // Alpha alone would leave the group open to input, so this is switched off too before control
    // goes back.
    _canvasGroup->SetInteractable(false);
    if (doneCallback) doneCallback();
}

}  // namespace Korvo_Project
