#pragma once

#include <array>
#include <cstddef>

namespace engine {

// One stage of the frame that a subsystem fills (input, physics, tweens,
// animation, rendering). Subsystems install themselves into their slot.
class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual void RunStage() = 0;
    // Forget everything (tests start each case from an empty world).
    virtual void ResetStage() {}
};

enum class StageSlot : std::size_t { Input, Physics, Tweens, Animation, Audio, Render, Count };

// The frame loop. One frame, in this order:
//   1. input        2. physics (fixed steps)   3. Start/Update of components
//   4. routines     5. tweens                  6. animators
//   7. destroyed objects freed; the frame's sound requests start voices;
//      pending scene load                      8. render
class Engine {
public:
    static Engine& Get();

    void Frame(float deltaTime);
    void SetStage(StageSlot slot, FrameStage* stage);
    FrameStage* GetStage(StageSlot slot) const { return _stages[static_cast<std::size_t>(slot)]; }

    bool InFrame() const { return _inFrame; }
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    bool IsHeadless() const { return _headless; }
    void SetHeadless(bool headless) { _headless = headless; }

    // Destroys every object, ends every routine, resets every stage and the clock.
    void Reset();

private:
    void RunStage(StageSlot slot);

    std::array<FrameStage*, static_cast<std::size_t>(StageSlot::Count)> _stages{};
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _headless = true;
};

}  // namespace engine
