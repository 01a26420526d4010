#include "game/arena/EffectBurst.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AgeingRecords.h"

namespace Korvo_Project {
namespace {

engine::Ease EaseNamed(const std::string& name) {
    if (name == "OutBack") return engine::Ease::OutBack;
    if (name == "OutCirc") return engine::Ease::OutCirc;
    return engine::Ease::Linear;
}

engine::AgeingRecords<EffectBurst::Look>& PlayingLooks() {
    return engine::AgeingRecords<EffectBurst::Look>::Playing();
}

void SetAlpha(engine::Renderer& renderer, float alpha) { renderer.SetColor(renderer.GetColor().WithAlpha(alpha)); }

}  // namespace

bool EffectBurst::Look::Show(double deltaTime) {
    // The same sums as the tweens these curves were: a tween's clock keeps
    // its elapsed time in double and lands within kTimeSlack of its end.
    constexpr double kTimeSlack = 1e-6;
    age += deltaTime;
    const double growing = std::max(growTime, 0.f);
    if (!grown) {
        grown = age + kTimeSlack >= growing;
        transform->SetLocalScale(grown ? endScale
                                    : startScale + (endScale - startScale) *
                                                       engine::EaseValue(ease, static_cast<float>(age / growing)));
    }
    bool faded = !renderer;
    if (renderer) {
        const double delay = std::max(fadeDelay, 0.f);
        const double fading = std::max(fadeTime, 0.f);
        if (age + kTimeSlack >= delay) {
            const double fadedFor = std::max(0.0, age - delay);
            faded = fadedFor + kTimeSlack >= fading;
            const float progress = faded ? 1.f : static_cast<float>(fadedFor / fading);
            SetAlpha(*renderer, faded ? 0.f : startAlpha + (0.f - startAlpha) * progress);
        }
    }
    return !(grown && faded);
}

// Only what the coming showing writes: a grown burst leaves its scale alone,
// and a burst before its fade its colour. A scale write also stamps the
// transform's change near its front, and a colour write packs it a little
// after the colour.
[[gnu::always_inline]] inline void EffectBurst::Look::Prefetch(double deltaTime) const {
    if (!grown) {
        const char* front = reinterpret_cast<const char*>(transform);
        const char* last = reinterpret_cast<const char*>(&transform->LocalScale() + 1) - 1;
        for (const char* at = front; at < last; at += 64) __builtin_prefetch(at, 1);
        __builtin_prefetch(last, 1);
    }
    if (renderer && age + deltaTime + 1e-6 >= fadeDelay) {
        const char* color = reinterpret_cast<const char*>(&renderer->GetColor());
        __builtin_prefetch(color, 1);
        __builtin_prefetch(color + 31, 1);
    }
}

void EffectBurst::DescribeFields(engine::Fields<EffectBurst>& fields) {
    fields.Add("_renderer", &EffectBurst::_renderer)
        .Add("_startScale", &EffectBurst::_startScale)
        .Add("_endScale", &EffectBurst::_endScale)
        .Add("_growTime", &EffectBurst::_growTime)
        .Add("_ease", &EffectBurst::_ease)
        .Add("_startAlpha", &EffectBurst::_startAlpha)
        .Add("_fadeDelay", &EffectBurst::_fadeDelay)
        .Add("_fadeTime", &EffectBurst::_fadeTime);
}

EffectBurst::~EffectBurst() { PlayingLooks().Stop(_look); }

void EffectBurst::OnEnable() {
    Play();
}

// A burst cut short by its pool must not finish later on a fresh hand-out.
void EffectBurst::OnDisable() {
    PlayingLooks().Stop(_look);
}

bool EffectBurst::IsPlaying() const { return _look != engine::AgeingRecords<Look>::kNotPlaying; }

void EffectBurst::Play() {
    GetTransform().SetLocalScale(_startScale);
    if (_renderer) SetAlpha(*_renderer, _startAlpha);
    const Look look{&GetTransform(), _renderer, _startScale, _endScale, 0.0, _growTime, _startAlpha,
                    _fadeDelay,       _fadeTime, EaseNamed(_ease),          false};
    PlayingLooks().Start(look, _look, engine::AgeingList::Get().FirstAgeingFrame());
}

}  // namespace Korvo_Project
