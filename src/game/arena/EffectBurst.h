#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class Fields;
class Renderer;
}  // namespace engine

namespace Korvo_Project {

// One moving piece of an effect's look. Every time its object is switched on
// (a pooled effect handed out) it grows from _startScale to _endScale and
// fades its renderer out, so the same clone replays from the start at each use.
class EffectBurst final : public engine::Component {
public:
    static void DescribeFields(engine::Fields<EffectBurst>& fields);

    void OnEnable() override;
    void OnDisable() override;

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
};

}  // namespace Korvo_Project
