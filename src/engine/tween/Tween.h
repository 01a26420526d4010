#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType : std::uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back, mirroring the one before
};

// Names one tween made by the Tweens factories. Empty by default, and safe to
// use after its tween ended: every call on an ended tween does nothing.
//
// Timeline: the delay, then `loops` runs of the duration. The start callback
// fires when the tween starts playing after its delay (and again after every
// Restart); it runs before the start value of the tween is read, so it may
// set the target up. That start value is read once, at the first start, and
// kept for every restart. After the last loop the target gets the exact end
// value and the completion callback fires; the tween then ends, unless
// auto-kill is off: then it stays, complete, until restarted or killed.
// A killed tween never completes. A tween whose target is destroyed ends
// without a word.
class Tween {
public:
    Tween() = default;

    // Not killed (by Kill, by auto-kill on completion or with its target).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // count >= 1 runs, or -1 (any negative) for forever; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    Tween& Pause();
    // Resumes a paused tween; a complete one stays complete (use Restart).
    Tween& Play();
    // From the very beginning, delay included, playing even if it was paused;
    // a tween that has started puts its target back at the start value at once.
    Tween& Restart();
    void Kill();

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace engine
