/*
 * Shows a fighter's lives, name and level, and lets outside code fade the panel or raise it above
 * others. Init builds the bounce tween and fills the bar and texts; Release destroys the tween. A
 * hit drops the main bar at once, while an optional second bar waits and then drains down to it.
 * Canvas and group are looked up in Awake, and the methods using them fall back to neutral values
 * when they are absent.
 */
#include "game/fighters/StickManPanel.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace Korvo_Project {

void StickManPanel::DescribeFields(engine::Fields<StickManPanel>& fields) {
    fields.Require("SLD_HPBar", &StickManPanel::SLD_HPBar)
        .Require("TMP_Name", &StickManPanel::TMP_Name)
        .Require("TMP_Level", &StickManPanel::TMP_Level)
        .Add("SLD_HPTrail", &StickManPanel::SLD_HPTrail);
}

void StickManPanel::Awake() {
    _canvas = GetGameObject().GetComponent<engine::Canvas>();
    _group = GetGameObject().GetComponent<engine::UiGroup>();
}

bool StickManPanel::IsPlaced() const { return _canvas && _canvas->IsPlaced(); }

const engine::UiRect& StickManPanel::ScreenBounds() const {
    // A static, so the returned reference stays valid when there is no canvas.
    static const engine::UiRect nowhere;
    return _canvas ? _canvas->ScreenBounds() : nowhere;
}

float StickManPanel::CrowdAlpha() const { return _group ? _group->Alpha() : 1.f; }

void StickManPanel::SetCrowdAlpha(float alpha) {
    if (_group) _group->SetAlpha(alpha);
}

void StickManPanel::SetOnTop(bool onTop) {
    if (_canvas) _canvas->SetSortOrder(onTop ? 1 : 0);
}

void StickManPanel::Init(int lifeCount, int level, const std::string& name) {
    InitTween();
    ResetHPBar(lifeCount);
    SetNameText(name);
    SetLevelText(level, false);
}

void StickManPanel::InitTween() {
    engine::Transform* label = &TMP_Level->GetTransform();
    // Kept (paused) between bounces so every level-up replays the same tween.
    _levelUpTween = engine::Tweens::Scale(*label, BOUNCE_SCALE, BOUNCE_HALF_SECONDS)
                        .SetAutoKill(false)
                        .OnStart([label] { label->SetLocalScale(engine::Vector3(1.f)); })
                        .SetLoops(2, engine::LoopType::Yoyo)
                        .SetEase(engine::Ease::Linear)
                        .Pause();
}

void StickManPanel::ResetHPBar(int lifeCount) {
    SLD_HPBar->SetMaxValue(static_cast<float>(lifeCount));
    SLD_HPBar->SetValue(SLD_HPBar->MaxValue());
    // With a single life the bar could only be full, so it is hidden.
    if (lifeCount == 1) SLD_HPBar->GetGameObject().SetActive(false);
    if (!SLD_HPTrail) return;
    // A drain still running from the last life would pull the refilled trail down again.
    StopRoutine(_trailCo);
    SLD_HPTrail->SetMaxValue(SLD_HPBar->MaxValue());
    SLD_HPTrail->SetValue(SLD_HPBar->MaxValue());
}

void StickManPanel::SetNameText(const std::string& name) {
    TMP_Name->SetText(name);
}

void StickManPanel::CutHPBar(float damage) {
    SLD_HPBar->SetValue(SLD_HPBar->Value() - damage);
    // The trail is optional, and a hidden panel, as in the lobby, starts no routine.
    if (!SLD_HPTrail || !GetGameObject().ActiveInHierarchy()) return;
    StopRoutine(_trailCo);
    _trailCo = StartRoutine(Co_DrainTrail());
}

// After a first hit on 3 lives the bar is at 2 and the trail at 3; halfway through the drain the
// trail shows 2.5. A second hit then restarts the routine, which holds at 2.5 before draining to
// 1.
engine::Routine StickManPanel::Co_DrainTrail() {
    co_await engine::WaitForSeconds(TRAIL_HOLD_SECONDS);
    const float from = SLD_HPTrail->Value();
    for (float age = 0.f; age < TRAIL_DRAIN_SECONDS; age += engine::Time::DeltaTime()) {
        const float to = SLD_HPBar->Value();
        SLD_HPTrail->SetValue(from + (to - from) * (age / TRAIL_DRAIN_SECONDS));
        co_await engine::WaitForNextFrame();
    }
    // The loop can end a fraction short of the target, so the trail is set to the bar's exact
    // value.
    SLD_HPTrail->SetValue(SLD_HPBar->Value());
}

void StickManPanel::SetLevelText(int level, bool isBounce) {
    TMP_Level->SetText(fmt::format("Lv.{0}", level));
    // Restart replays the tween built in InitTween, so a bounce needs Init to have run.
    if (isBounce) _levelUpTween.Restart();
}

void StickManPanel::Respawn(int lifeCount) {
    ResetHPBar(lifeCount);
}

void StickManPanel::Release() {
    _levelUpTween.Pause();
    // Auto-kill is off, so the tween would outlast its bounces, still holding a raw pointer to the
    // label.
    _levelUpTween.Kill();
    _levelUpTween = {};
}

}  // namespace Korvo_Project
