/*
 * Both fades go through one shared overlay that is made on demand, so callers need no setup call
 * first.
 */
#include "game/screens/FadeViewManager.h"

#include "game/foundation/ObjectUtility.h"
#include "game/screens/FadeView.h"

namespace Korvo_Project {

void FadeViewManager::DoFadeIn(std::function<void()> doneCallback) { GetFadeView().FadeIn(std::move(doneCallback)); }

void FadeViewManager::DoFadeOut(std::function<void()> doneCallback) {
    GetFadeView().FadeOut(std::move(doneCallback));
}

FadeView& FadeViewManager::GetFadeView() {
    if (!_fadeView) {
        _fadeView = ObjectUtility::LoadAndInstantiate<FadeView>("UI/FadeView", nullptr);
        // Init runs once for each overlay made, before either fade can reach it.
        _fadeView->Init();
    }
    return *_fadeView;
}

}  // namespace Korvo_Project
