/*
 * Start sets the pulse going and asks for the fade, and the button gets its listener only in the
 * fade's callback. A tap then ends the pulse and asks for the opposite fade, whose callback loads
 * the game scene.
 */
#include "game/screens/LoadingView.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/foundation/ObjectUtility.h"
#include "game/screens/FadeViewManager.h"

namespace Korvo_Project {

void LoadingView::DescribeFields(engine::Fields<LoadingView>& fields) {
    fields.Require("BTN_Start", &LoadingView::BTN_Start);
}

void LoadingView::BuildScene() { ObjectUtility::LoadAndInstantiate<LoadingView>("UI/LoadingView", nullptr); }

void LoadingView::Awake() { engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE); }

void LoadingView::Start() {
    engine::Analytics::Initialise();
    StartButtonPulse();
    FadeViewManager::DoFadeOut([view = engine::Ref<LoadingView>(this)] {
        // The fade overlay is separate from this screen, so the callback checks that the view
        // still exists before using it.
        if (view) view->ConnectStartButton();
    });
}

void LoadingView::StartButtonPulse() {
    // With -1 loops the pulse has no end of its own; it swings to 1.1 and back until OnTapStart
    // kills it.
    engine::Tweens::Scale(BTN_Start->GetTransform(), PULSE_SCALE, PULSE_DURATION)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void LoadingView::ConnectStartButton() { BTN_Start->AddListener([this] { OnTapStart(); }); }

void LoadingView::OnTapStart() {
    // The button stays at whatever size the pulse had reached.
    engine::Tweens::Kill(BTN_Start->GetTransform());
    // LoadGameScene is static, so this callback needs no living view.
    FadeViewManager::DoFadeIn(&LoadingView::LoadGameScene);
}

void LoadingView::LoadGameScene() { engine::SceneManager::LoadScene(GAME_SCENE_INDEX); }

}  // namespace Korvo_Project
