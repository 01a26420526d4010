#include "game/arena/EffectBurst.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AgeingList.h"

namespace Korvo_Project {
namespace {

// The same sums as the tweens these curves were: a tween's clock keeps its
// elapsed time in double and lands within kTimeSlack of its end.
constexpr double kTimeSlack = 1e-6;

// Any other name, a misspelt one included, plays as Linear without an error.
engine::Ease EaseNamed(const std::string& name) {
    if (name == "OutBack") return engine::Ease::OutBack;
    if (name == "OutCirc") return engine::Ease::OutCirc;
    return engine::Ease::Linear;
}

engine::DeferredLooks<EffectBurst>& PlayingLooks() {
    return engine::DeferredLooks<EffectBurst>::Playing();
}

void SetAlpha(engine::Renderer& renderer, float alpha) { renderer.SetColor(renderer.GetColor().WithAlpha(alpha)); }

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

EffectBurst::EffectBurst() = default;

// Only a burst torn down without being switched off first still plays
// here. It shows nothing more, but its transform and renderer must not go
// on asking a freed look.
EffectBurst::~EffectBurst() {
    if (!IsPlaying()) return;
    Abandon();
    PlayingLooks().Stop(_look);
}

void EffectBurst::OnEnable() { Play(); }

// A burst cut short by its pool keeps the look it had and must not finish
// later on a fresh hand-out.
void EffectBurst::OnDisable() {
    if (!IsPlaying()) return;
    CatchUp();
    Drive(nullptr);
    PlayingLooks().Stop(_look);
}

bool EffectBurst::IsPlaying() const { return _look != Looks::kNotPlaying; }

void EffectBurst::Play() {
    GetTransform().SetLocalScale(_startScale);
    if (_renderer) SetAlpha(*_renderer, _startAlpha);
    _playingEase = EaseNamed(_ease);
    _grown = false;
    _age = PlayingLooks().Start(*this, _look, engine::AgeingList::Get().FirstAgeingFrame());
    _shownAt = PlayingLooks().Stages();
    Drive(this);
}

void EffectBurst::CatchUp() {
    const std::uint64_t stage = PlayingLooks().Stages();
    if (_shownAt == stage) return;
    _shownAt = stage;
    // Before its first stage it shows what Play wrote.
    if (const double* age = PlayingLooks().AgeOf(_age)) Show(*age);
}

void EffectBurst::Show(double age) {
    // Grown, it leaves its scale alone: the transform's world stays cached.
    if (!_grown) {
        const double growing = std::max(_growTime, 0.f);
        _grown = age + kTimeSlack >= growing;
        GetTransform().SetLocalScaleFromLook(
            _grown ? _endScale
                   : _startScale + (_endScale - _startScale) *
                                       engine::EaseValue(_playingEase, static_cast<float>(age / growing)));
    }
    if (!_renderer) return;
    const double delay = std::max(_fadeDelay, 0.f);
    // Before its fade the colour is left as it is.
    if (!(age + kTimeSlack >= delay)) return;
    const double fading = std::max(_fadeTime, 0.f);
    const double fadedFor = std::max(0.0, age - delay);
    const bool faded = fadedFor + kTimeSlack >= fading;
    const float progress = faded ? 1.f : static_cast<float>(fadedFor / fading);
    SetAlpha(*_renderer, faded ? 0.f : _startAlpha + (0.f - _startAlpha) * progress);
}

void EffectBurst::Drive(engine::DeferredLook* look) {
    GetTransform().SetScaleLook(look);
    if (_renderer) _renderer->SetColorLook(look);
}

// Each of its end tests allows kTimeSlack, and the fade's can add it twice
// when the fade takes no time.
double EffectBurst::EarliestEnd() const {
    constexpr double kEarly = 2 * kTimeSlack + 1e-9;
    const double growing = std::max(_growTime, 0.f);
    if (!_renderer) return growing - kEarly;
    const double faded = static_cast<double>(std::max(_fadeDelay, 0.f)) + std::max(_fadeTime, 0.f);
    return std::max(growing, faded) - kEarly;
}

bool EffectBurst::HasEnded(double age) const {
    if (!(age + kTimeSlack >= std::max(_growTime, 0.f))) return false;
    if (!_renderer) return true;
    const double delay = std::max(_fadeDelay, 0.f);
    return age + kTimeSlack >= delay && std::max(0.0, age - delay) + kTimeSlack >= std::max(_fadeTime, 0.f);
}

void EffectBurst::Finish(double age) {
    Drive(nullptr);
    Show(age);
}

void EffectBurst::Abandon() { Drive(nullptr); }

}  // namespace Korvo_Project
