/*
 * Polls the event source, when one is set, before Input::BeginFrame so that fresh events reach the
 * same frame.
 */
#include "engine/platform/InputStage.h"

#include "engine/platform/Input.h"

namespace engine {

InputStage& InputStage::Get() {
    static InputStage stage;
    return stage;
}

void InputStage::RunStage() {
    if (_poll) _poll();
    Input::BeginFrame();
}

void InputStage::ResetStage() { Input::Reset(); }

}  // namespace engine
