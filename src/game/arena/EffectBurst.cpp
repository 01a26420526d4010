#include "game/arena/EffectBurst.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Ease.h"

namespace Korvo_Project {
namespace {

engine::Ease EaseNamed(const std::string& name) {
    if (name == "OutBack") return engine::Ease::OutBack;
    if (name == "OutCirc") return engine::Ease::OutCirc;
    return engine::Ease::Linear;
}

}  // namespace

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

void EffectBurst::OnEnable() {
    Play();
}

// A burst cut short by its pool must not finish later on a fresh hand-out.
void EffectBurst::OnDisable() {
    StopAgeing();
}

void EffectBurst::Play() {
    GetTransform().SetLocalScale(_startScale);
    if (_renderer) SetAlpha(_startAlpha);
    _easeValue = EaseNamed(_ease);
    _grown = false;
    StartAgeing();
}

void EffectBurst::ShowAge(double age) {
    // The same sums as the tweens these curves were: a tween's clock keeps
    // its elapsed time in double and lands within kTimeSlack of its end.
    constexpr double kTimeSlack = 1e-6;
    const double growTime = std::max(_growTime, 0.f);
    if (!_grown) {
        _grown = age + kTimeSlack >= growTime;
        GetTransform().SetLocalScale(
            _grown ? _endScale
                   : _startScale + (_endScale - _startScale) *
                                       engine::EaseValue(_easeValue, static_cast<float>(age / growTime)));
    }
    bool faded = !_renderer;
    if (_renderer) {
        const double fadeDelay = std::max(_fadeDelay, 0.f);
        const double fadeTime = std::max(_fadeTime, 0.f);
        if (age + kTimeSlack >= fadeDelay) {
            const double fading = std::max(0.0, age - fadeDelay);
            faded = fading + kTimeSlack >= fadeTime;
            const float progress = faded ? 1.f : static_cast<float>(fading / fadeTime);
            SetAlpha(faded ? 0.f : _startAlpha + (0.f - _startAlpha) * progress);
        }
    }
    if (_grown && faded) StopAgeing();
}

void EffectBurst::PrefetchLook() const {
    // The transform lies inside the object this component points to: its
    // address is known without reading that object.
    const engine::Vector3& scale = GetTransform().LocalScale();
    __builtin_prefetch(&scale.x, 1);
    __builtin_prefetch(&scale.z, 1);
    if (_renderer) __builtin_prefetch(&_renderer->GetColor(), 1);
}

void EffectBurst::SetAlpha(float alpha) {
    _renderer->SetColor(_renderer->GetColor().WithAlpha(alpha));
}

}  // namespace Korvo_Project
