/*
 * Fills the lobby screen once in Init, then keeps only the sound icon current. Init starts two
 * pulses, connects both buttons and shows the best score and any save problem, both read from
 * UserDataMaanger at that moment. Update polls the mute state each time it runs, and Release stops
 * the pulses Init started.
 */
#include "game/screens/LobbyView.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/foundation/Trace.h"
#include "game/foundation/UserDataMaanger.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void LobbyView::DescribeFields(engine::Fields<LobbyView>& fields) {
    // Init dereferences the widgets among these without null checks, so they must be filled before
    // it runs.
    fields.Require("_title", &LobbyView::_title)
        .Require("BTN_TapToStart", &LobbyView::BTN_TapToStart)
        .Require("TMP_BestScore", &LobbyView::TMP_BestScore)
        .Require("GO_SaveProblem", &LobbyView::GO_SaveProblem)
        .Require("TMP_SaveProblem", &LobbyView::TMP_SaveProblem)
        .Require("BTN_Sound", &LobbyView::BTN_Sound)
        .Require("IMG_Sound", &LobbyView::IMG_Sound)
        .Require("_soundOnSprite", &LobbyView::_soundOnSprite)
        .Require("_soundOffSprite", &LobbyView::_soundOffSprite);
}

void LobbyView::Init(std::function<void()> onTapToStart) {
    StartPulse(_title->GetTransform(), TITLE_PULSE_SCALE, TITLE_PULSE_DURATION);
    StartPulse(BTN_TapToStart->GetTransform(), BUTTON_PULSE_SCALE, BUTTON_PULSE_DURATION);
    BTN_TapToStart->AddListener(std::move(onTapToStart));
    // Read once: a score set or loaded after Init does not reach the label until Init runs again.
    const int bestScore = UserDataMaanger::BestScore();
    TMP_BestScore->SetText(fmt::format("Best Score : {}", bestScore));
    const std::string_view saveProblem = UserDataMaanger::SaveProblem();
    GO_SaveProblem->SetActive(!saveProblem.empty());
    TMP_SaveProblem->SetText(std::string(saveProblem));
    if (Trace::Enabled("lobby")) {
        // The line is a temporary, so it is finished and delivered at this semicolon.
        Trace::Event("lobby").Add("best_score", bestScore).Add("save_problem", saveProblem);
    }
    BTN_Sound->AddListener(&GameSound::ToggleMute);
    ShowSoundSwitch();
}

void LobbyView::Update() { ShowSoundSwitch(); }

void LobbyView::ShowSoundSwitch() {
    const bool muted = GameSound::IsMuted();
    // _shownMuted starts empty and an empty optional equals neither true nor false, so the first
    // call from Init sets the sprite; later calls do so only after a change.
    if (_shownMuted == muted) return;
    _shownMuted = muted;
    IMG_Sound->SetSprite(muted ? _soundOffSprite : _soundOnSprite);
}

// Kills by the same two transforms that Init handed to StartPulse, which keeps no tween handle of
// its own.
void LobbyView::Release() {
    engine::Tweens::Kill(_title->GetTransform());
    engine::Tweens::Kill(BTN_TapToStart->GetTransform());
}

void LobbyView::StartPulse(engine::Transform& target, float scale, float duration) {
    engine::Tweens::Scale(target, scale, duration).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Korvo_Project
