#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace engine {

// Stage 1 of a frame. In a window the event source polls the platform and
// queues what it finds; headless runs and tests queue events themselves.
class InputStage final : public FrameStage {
public:
    static InputStage& Get();

    void SetEventSource(std::function<void()> poll) { _poll = std::move(poll); }
    void RunStage() override;
    void ResetStage() override;

private:
    std::function<void()> _poll;
};

}  // namespace engine
