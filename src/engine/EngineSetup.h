#pragma once

namespace engine {

// Brings the engine's subsystems up once per process: registers the engine's
// component types and asset loaders and installs the frame stages.
class EngineSetup {
public:
    enum class Mode { Headless, Window };

    static void Initialise(Mode mode);
    // Reads the project's settings from content (the physics layer table)
    // and renders its sounds; called again whenever the content root changes.
    static void LoadProjectSettings();
};

}  // namespace engine
