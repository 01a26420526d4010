/*
 * Drives the frame through a table of stage slots, skipping empty ones, with the scene's updates
 * and the routines run in between. The stages are held as plain pointers and not owned, so each
 * must outlive its use here.
 */
#include "engine/core/Engine.h"

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::SetStage(StageSlot slot, FrameStage* stage) { _stages[static_cast<std::size_t>(slot)] = stage; }

void Engine::RunStage(StageSlot slot) {
    if (FrameStage* stage = _stages[static_cast<std::size_t>(slot)]) stage->RunStage();
}

void Engine::Frame(float deltaTime) {
    _inFrame = true;
    Time::BeginFrame(deltaTime);
    RunStage(StageSlot::Input);
    // A failure raised later in a frame is noticed here in the next one. Until a reset, destroyed
    // objects then stay unfreed and a pending load keeps waiting.
    if (ErrorReport::HasContentFailure()) {
        // The game stopped on broken content: only what shows the failure runs.
        _inFrame = false;
        RunStage(StageSlot::Render);
        return;
    }
    RunStage(StageSlot::Physics);
    Scene::Active().RunUpdate();
    RoutineScheduler::Get().ResumeDue();
    RunStage(StageSlot::Tweens);
    RunStage(StageSlot::Animation);
    Scene::Active().FreeDestroyed();
    RunStage(StageSlot::Audio);
    _inFrame = false;
    SceneManager::ProcessPendingLoad();
    RunStage(StageSlot::Render);
}

// Installed stages stay in their slots and the headless setting is kept.
void Engine::Reset() {
    Scene::Active().Clear();
    RoutineScheduler::Get().Clear();
    for (FrameStage* stage : _stages) {
        if (stage) stage->ResetStage();
    }
    SceneManager::Reset();
    Time::Reset();
    _quitRequested = false;
}

}  // namespace engine
