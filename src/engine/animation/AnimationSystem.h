#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;

// The animation stage of the frame: advances every animator that is switched
// on, on an active object, and has started, by the frame's delta time times
// each layer's speed, raising its events and writing its joints.
class AnimationSystem final : public FrameStage {
public:
    static AnimationSystem& Get();

    void RunStage() override;
    void ResetStage() override;

    std::size_t AnimatorCount() const { return _animators.size() - _holes; }

private:
    friend class Animator;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Compact();

    // Animators leaving during the stage leave a hole, closed after it, so the
    // pass in progress never skips or repeats one.
    std::vector<Animator*> _animators;
    std::size_t _holes = 0;
    bool _running = false;
};

}  // namespace engine
