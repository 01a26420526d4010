#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/AgeingRecords.h"
#include "engine/tween/Ease.h"

namespace engine {
template <class T>
class Fields;
class Renderer;
class Transform;
}  // namespace engine

namespace Korvo_Project {

// One moving piece of an effect's look. Every time its object is switched on
// (a pooled effect handed out) it grows from _startScale to _endScale and
// fades its renderer out, so the same clone replays from the start at each use.
// Both follow from the burst's age alone, with the very curves and clock of
// a scale tween (_growTime, _ease) and a linear fade tween (after
// _fadeDelay, over _fadeTime): a crowd's thousands of bursts cost one record
// each in the ageing list instead of two tweens made and killed per hit.
class EffectBurst final : public engine::Component {
public:
    // What a showing reads and writes: the designer numbers are copied in at
    // the start, so ageing a burst never visits the component.
    struct Look {
        engine::Transform* transform;
        engine::Renderer* renderer;  // null: the burst only grows
        engine::Vector3 startScale;
        engine::Vector3 endScale;
        double age;
        float growTime;
        float startAlpha;
        float fadeDelay;
        float fadeTime;
        engine::Ease ease;
        bool grown;

        bool Show(double deltaTime);
        void Prefetch(double deltaTime) const;
    };

    static void DescribeFields(engine::Fields<EffectBurst>& fields);

    ~EffectBurst() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsPlaying() const;

private:
    void Play();

    engine::Renderer* _renderer = nullptr;
    engine::Vector3 _startScale{0.f};
    engine::Vector3 _endScale{1.f};
    float _growTime = 0.2f;
    // "Linear", "OutBack" or "OutCirc".
    std::string _ease = "OutCirc";
    float _startAlpha = 1.f;
    float _fadeDelay = 0.f;
    float _fadeTime = 0.2f;
    std::uint32_t _look = engine::AgeingRecords<Look>::kNotPlaying;  // its record while it plays
};

}  // namespace Korvo_Project
