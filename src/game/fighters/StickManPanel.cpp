/*
 * Drives a fighter's life bar, its trailing copy and the level label's bounce. Init comes first,
 * as it builds the tween that SetLevelText restarts; Release kills it. CutHPBar lowers the bar at
 * once and starts a TrailLook record, which holds and then drains on its own until Show returns
 * false. The _trail member ties the panel to that record, so whatever resets, disables or destroys
 * the panel stops the trail through it.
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
namespace {

// A wait lands within a microsecond of its end, as a routine's does.
constexpr double kWaitSlack = 1e-6;

engine::AgeingRecords<StickManPanel::TrailLook>& PlayingTrails() {
    return engine::AgeingRecords<StickManPanel::TrailLook>::Playing();
}

}  // namespace

// Returns true while another frame is wanted. With frames of 0.1 seconds the hold ends on the
// third, which also records where the drain starts. Halfway through a drain from 3 to 2, at age
// 0.175, the trail stands at 2.5.
bool StickManPanel::TrailLook::Show(double deltaTime) {
    if (!draining) {
        held += deltaTime;
        if (held + kWaitSlack < static_cast<double>(TRAIL_HOLD_SECONDS)) return true;
        draining = true;
        from = trail->Value();
        age = 0.f;
    } else {
        age += static_cast<float>(deltaTime);
    }
    if (age < TRAIL_DRAIN_SECONDS) {
        const float to = bar->Value();
        trail->SetValue(from + (to - from) * (age / TRAIL_DRAIN_SECONDS));
        return true;
    }
    // Lands exactly on the bar, since the last step rarely falls on the drain's very end.
    trail->SetValue(bar->Value());
    return false;
}

// A trail still holding touches neither slider, so it asks for them only
// from its last held frame on.
[[gnu::always_inline]] inline void StickManPanel::TrailLook::Prefetch(double deltaTime) const {
    // The same test as in Show, with deltaTime added here because Show has not yet added it to
    // held.
    if (!draining && held + deltaTime + kWaitSlack < static_cast<double>(TRAIL_HOLD_SECONDS)) return;
    __builtin_prefetch(trail, 1);
    __builtin_prefetch(bar);
}

void StickManPanel::DescribeFields(engine::Fields<StickManPanel>& fields) {
    fields.Require("SLD_HPBar", &StickManPanel::SLD_HPBar)
        .Require("TMP_Name", &StickManPanel::TMP_Name)
        .Require("TMP_Level", &StickManPanel::TMP_Level)
        .Add("SLD_HPTrail", &StickManPanel::SLD_HPTrail);
}

StickManPanel::StickManPanel() = default;

// The record holds bare pointers to the sliders, so it must not play on after the panel is gone.
StickManPanel::~StickManPanel() { StopTrail(); }

void StickManPanel::Awake() {
    _canvas = GetGameObject().GetComponent<engine::Canvas>();
    _group = GetGameObject().GetComponent<engine::UiGroup>();
}

void StickManPanel::OnDisable() { StopTrail(); }

void StickManPanel::StopTrail() { PlayingTrails().Stop(_trail); }

bool StickManPanel::IsPlaced() const { return _canvas && _canvas->IsPlaced(); }

// Returns a reference, so the fallback has to be static to outlive the call.
const engine::UiRect& StickManPanel::ScreenBounds() const {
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

// Two yoyo loops grow the label to 1.2 and back in 0.14 seconds. The tween keeps a bare pointer to
// the label's transform and does not kill itself, so Release has to.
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
    if (lifeCount == 1) SLD_HPBar->GetGameObject().SetActive(false);
    if (!SLD_HPTrail) return;
    // Stopped before the trail is refilled; a record still playing would pull it down again from
    // its old values.
    StopTrail();
    SLD_HPTrail->SetMaxValue(SLD_HPBar->MaxValue());
    SLD_HPTrail->SetValue(SLD_HPBar->MaxValue());
}

void StickManPanel::SetNameText(const std::string& name) {
    TMP_Name->SetText(name);
}

// On a bar of 3, a hit of 1 sets the bar to 2 while the trail stays at 3, then drains to 2.
void StickManPanel::CutHPBar(float damage) {
    SLD_HPBar->SetValue(SLD_HPBar->Value() - damage);
    // A panel already switched off gets no record, as the OnDisable that would stop it has passed.
    if (!SLD_HPTrail || !GetGameObject().ActiveInHierarchy() || IsDestroyed()) return;
    // Like a routine's wait begun now: the hold counts from the next frame.
    // Hits land in the physics stage, before the routines and the tweens
    // of their frame, so the trail a hit cuts short never steps in it.
    PlayingTrails().Start({SLD_HPTrail, SLD_HPBar, 0.0, 0.f, 0.f, false}, _trail, engine::Time::FrameCount() + 1);
}

void StickManPanel::SetLevelText(int level, bool isBounce) {
    TMP_Level->SetText(fmt::format("Lv.{0}", level));
    if (isBounce) _levelUpTween.Restart();
}

void StickManPanel::Respawn(int lifeCount) {
    ResetHPBar(lifeCount);
}

void StickManPanel::Release() {
    _levelUpTween.Pause();
    _levelUpTween.Kill();
    _levelUpTween = {};
}

}  // namespace Korvo_Project
