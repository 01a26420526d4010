#pragma once

namespace Korvo_Project {

// The game's entry into the engine: registers its component and data types
// and the builders of its two scenes (0: loading screen, 1: game scene).
class Game {
public:
    static void Register();
    // The component and data types content may name (once per process).
    static void RegisterTypes();
};

}  // namespace Korvo_Project
