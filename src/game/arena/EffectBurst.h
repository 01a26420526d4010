#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/AgeDriven.h"
#include "engine/tween/Ease.h"

namespace engine {
template <class T>
class Fields;
class Renderer;
}  // namespace engine

namespace Korvo_Project {

// One moving piece of an effect's look. Every time its object is switched on
// (a pooled effect handed out) it grows from _startScale to _endScale and
// fades its renderer out, so the same clone replays from the start at each use.
// Both follow from the burst's age alone, with the very curves and clock of
// a scale tween (_growTime, _ease) and a linear fade tween (after
// _fadeDelay, over _fadeTime): a crowd's thousands of bursts cost one entry
// each in the ageing list instead of two tweens made and killed per hit.
class EffectBurst final : public engine::Component, public engine::AgeDriven {
public:
    static void DescribeFields(engine::Fields<EffectBurst>& fields);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void ShowAge(double age) override;
    void PrefetchLook() const override;

private:
    void Play();
    void SetAlpha(float alpha);

    engine::Renderer* _renderer = nullptr;
    engine::Vector3 _startScale{0.f};
    engine::Vector3 _endScale{1.f};
    float _growTime = 0.2f;
    // "Linear", "OutBack" or "OutCirc".
    std::string _ease = "OutCirc";
    float _startAlpha = 1.f;
    float _fadeDelay = 0.f;
    float _fadeTime = 0.2f;
    engine::Ease _easeValue = engine::Ease::OutCirc;  // _ease, looked up once per showing
    bool _grown = false;
};

}  // namespace Korvo_Project
