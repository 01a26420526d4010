#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DeferredLook.h"
#include "engine/core/Math.h"
#include "engine/tween/DeferredLooks.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LookRoom.h"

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
// _fadeDelay, over _fadeTime). A crowd plays hundreds of thousands of
// bursts at once, so a burst is worked out only when its scale or colour is
// read or drawn: the ageing list keeps one age for all the bursts started in
// a frame and ends each in the frame its tweens would have.
class EffectBurst final : public engine::Component, engine::DeferredLook {
public:
    static void DescribeFields(engine::Fields<EffectBurst>& fields);

    // Out of line, with the list of its looks: making one makes room there.
    EffectBurst();
    ~EffectBurst() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsPlaying() const;

private:
    using Looks = engine::DeferredLooks<EffectBurst>;
    friend Looks;

    void Play();
    void CatchUp() override;
    // What a burst `age` seconds old shows.
    void Show(double age);
    void Drive(engine::DeferredLook* look);

    // What the ageing list asks (see DeferredLooks).
    double EarliestEnd() const;
    bool HasEnded(double age) const;
    void Finish(double age);
    void Abandon();

    engine::Renderer* _renderer = nullptr;
    engine::Vector3 _startScale{0.f};
    engine::Vector3 _endScale{1.f};
    float _growTime = 0.2f;
    // "Linear", "OutBack" or "OutCirc".
    std::string _ease = "OutCirc";
    float _startAlpha = 1.f;
    float _fadeDelay = 0.f;
    float _fadeTime = 0.2f;
    engine::Ease _playingEase = engine::Ease::Linear;  // _ease, looked up at the start
    std::uint32_t _look = Looks::kNotPlaying;          // its record while it plays
    std::uint32_t _age = 0;                            // the age it shares, while it plays
    std::uint64_t _shownAt = 0;                        // the ageing stage it was last worked out for
    bool _grown = false;                               // its end scale shown
    [[no_unique_address]] engine::LookRoom<Looks> _room;
};

}  // namespace Korvo_Project
