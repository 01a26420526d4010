#include "game/arena/EffectBurst.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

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
    engine::Tweens::Kill(GetGameObject());
}

void EffectBurst::Play() {
    engine::Tweens::Kill(GetGameObject());
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale(_startScale);
    engine::Tweens::Scale(transform, _endScale, _growTime).SetEase(EaseNamed(_ease));
    if (!_renderer) return;
    SetAlpha(_startAlpha);
    engine::Tweens::Float(
        *this, [this] { return _renderer->GetColor().a; }, [this](float alpha) { SetAlpha(alpha); }, 0.f,
        _fadeTime)
        .SetDelay(_fadeDelay);
}

void EffectBurst::SetAlpha(float alpha) {
    _renderer->SetColor(_renderer->GetColor().WithAlpha(alpha));
}

}  // namespace Korvo_Project
